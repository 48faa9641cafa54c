"""Builds the Python package zelbaros with the project's CMake, for the
interpreter that runs this script (pip's), offline: pybind11 and numpy are
those of that interpreter (Debian's python3-pybind11 and python3-numpy)."""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))


def version():
    """The program's version: project(... VERSION x.y.z) of CMakeLists.txt."""
    with open(os.path.join(HERE, "CMakeLists.txt")) as f:
        return re.search(r"project\(zelbaros VERSION ([0-9.]+)", f.read()).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        os.makedirs(build, exist_ok=True)
        jobs = os.environ.get("ZELBAROS_JOBS", str(min(os.cpu_count() or 1, 8)))
        subprocess.check_call([
            "cmake", "-S", HERE, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
            "-DZELBAROS_TESTS=OFF", "-DZELBAROS_PYTHON=ON",
            "-DPython3_EXECUTABLE=" + sys.executable,
        ])
        subprocess.check_call(["cmake", "--build", build, "-j", jobs, "--target", "zelbaros_python"])
        built = os.path.join(build, "python", "zelbaros")
        core = [f for f in os.listdir(built) if f.startswith("_core") and f.endswith(".so")]
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(built, core[0]), target)


setup(
    name="zelbaros",
    version=version(),
    description="Static equilibrium of a rotor in oil-film journal bearings, and its dynamics",
    packages=["zelbaros"],
    package_dir={"zelbaros": "python/zelbaros"},
    ext_modules=[Extension("zelbaros._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    install_requires=["numpy"],
    python_requires=">=3.9",
    zip_safe=False,
)
