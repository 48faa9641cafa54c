#!/usr/bin/env python3
"""The JSON of `zelbaros dynamics`, written in scratch copies of examples,
validated against the schema in docs/ (the schema itself is checked first):
a stable study with an unbalance, one with a threshold and stopped speeds,
and every example whose args run the dynamics.
Usage: validate_dynamics_json.py ZELBAROS EXAMPLES SCHEMA"""
import json
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile

import jsonschema

# (name, example, arguments after `dynamics`)
STUDIES = [
    ("three_supports", "three_supports",
     ["--speed", "2000:6000:500", "--unbalance", "3:1e-4", "--jobs", "2"]),
    ("demo_disc_threshold", "demo_disc",
     ["--speed", "4000:9000:500", "--unbalance", "5:1e-4:30", "--jobs", "2"]),
    ("demo_stops", "demo", ["--speed", "3000,9000", "--jobs", "2"]),
    ("everything_asked", "three_supports",
     ["--speed", "3000:6000:500", "--unbalance-grade", "G2.5", "--unbalance-api", "--probe", "4",
      "--every-node", "--critical-map", "--running-clearance", "3:200", "--range", "4000:5000",
      "--thermal", "--jobs", "2"]),
]


def main():
    prog, examples, schema_path = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
    schema = json.load(open(schema_path))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    studies = list(STUDIES)
    for case in sorted(examples.iterdir()):
        args = case / "args"
        if (case / "DAN").is_dir() and args.is_file():
            words = shlex.split(args.read_text())
            if words and words[0] == "dynamics":
                studies.append((case.name, case.name, words[1:]))
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name, example, args in studies:
            work = pathlib.Path(scratch) / name
            shutil.copytree(examples / example / "DAN", work / "DAN")
            run = subprocess.run([prog, "dynamics", "-C", str(work), *args], capture_output=True,
                                 timeout=300)
            files = list((work / "WYN").glob("*.dynamics.json"))
            if run.returncode not in (0, 2) or len(files) != 1:
                print(f"{name}: exit {run.returncode}, {len(files)} files: "
                      f"{run.stderr.decode()[-300:]}")
                failed += 1
                continue
            doc = json.load(open(files[0]))
            errors = sorted(validator.iter_errors(doc), key=lambda e: list(e.path))
            for e in errors[:10]:
                print(f"{name}: /{'/'.join(map(str, e.path))}: {e.message}")
            failed += bool(errors)
    if failed == 0:
        print(f"the dynamics files of all {len(studies)} studies follow the schema")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
