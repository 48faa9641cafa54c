#!/usr/bin/env python3
"""The result file of every example, written by `zelbaros --report` in a
scratch copy, validated against the schema in docs/; the schema itself is
checked first. Usage: validate_json.py ZELBAROS EXAMPLES SCHEMA"""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

import jsonschema


def main():
    prog, examples, schema_path = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
    schema = json.load(open(schema_path))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failed = 0
    count = 0
    # Every example, the demo at 9000 rev/min, which stops in a bearing
    # search (the file then holds that search's map), and the three-support
    # example at its running temperature (each bearing's heat balance).
    cases = [(c.name, c, None, []) for c in sorted(examples.iterdir()) if (c / "DAN").is_dir()]
    cases.append(("search_stop", examples / "demo",
                  (" 12  2  1  0  0  3000.", " 12  2  1  0  0  9000."), []))
    cases.append(("thermal", examples / "three_supports", None, ["--thermal"]))
    with tempfile.TemporaryDirectory() as scratch:
        for name, case, change, options in cases:
            work = pathlib.Path(scratch) / name
            shutil.copytree(case / "DAN", work / "DAN")
            if change:
                wir = next((work / "DAN").glob("*.WIR"))
                wir.write_text(wir.read_text().replace(*change, 1))
            run = subprocess.run([prog, "--report", *options, "-C", str(work)], capture_output=True,
                                 timeout=120)
            files = list((work / "WYN").glob("*.json"))
            if len(files) != 1:
                print(f"{name}: exit {run.returncode}, {len(files)} result files")
                failed += 1
                continue
            result = json.load(open(files[0]))
            errors = sorted(validator.iter_errors(result), key=lambda e: list(e.path))
            for e in errors[:10]:
                print(f"{name}: /{'/'.join(map(str, e.path))}: {e.message}")
            if result["outcome"]["exit_status"] != run.returncode:
                print(f"{name}: exit status {run.returncode}, file says "
                      f"{result['outcome']['exit_status']}")
                failed += 1
            if change and not (result["outcome"]["stop"] or {}).get("search"):
                print(f"{name}: no map of the search that stopped")
                failed += 1
            if options and not all(b["thermal"] for b in result["bearings"]):
                print(f"{name}: a bearing without its heat balance")
                failed += 1
            failed += bool(errors)
            count += 1
    if count == 0:
        print("no example cases found")
        return 1
    if failed == 0:
        print(f"the result files of all {count} cases follow the schema")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
