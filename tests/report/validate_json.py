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
    with tempfile.TemporaryDirectory() as scratch:
        for case in sorted(examples.iterdir()):
            if not (case / "DAN").is_dir():
                continue
            work = pathlib.Path(scratch) / case.name
            shutil.copytree(case / "DAN", work / "DAN")
            run = subprocess.run([prog, "--report", "-C", str(work)], capture_output=True,
                                 timeout=120)
            files = list((work / "WYN").glob("*.json"))
            if len(files) != 1:
                print(f"{case.name}: exit {run.returncode}, {len(files)} result files")
                failed += 1
                continue
            result = json.load(open(files[0]))
            errors = sorted(validator.iter_errors(result), key=lambda e: list(e.path))
            for e in errors[:10]:
                print(f"{case.name}: /{'/'.join(map(str, e.path))}: {e.message}")
            if result["outcome"]["exit_status"] != run.returncode:
                print(f"{case.name}: exit status {run.returncode}, file says "
                      f"{result['outcome']['exit_status']}")
                failed += 1
            failed += bool(errors)
            count += 1
    if count == 0:
        print("no example cases found")
        return 1
    if failed == 0:
        print(f"the result files of all {count} examples follow the schema")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
