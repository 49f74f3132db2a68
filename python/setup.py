# SPDX-License-Identifier: MIT
"""pip install --no-build-isolation ./python: setuptools hands the build to the project's
CMake (only the module's targets, without the window) and installs what it lays out."""
import os
import pathlib
import re
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent


def version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(Kurvex VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent  # .../kurvex
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        # The window is left out; the sheet needs Qt, so without it report() says so.
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DKURVEX_UI=" + os.environ.get("KURVEX_UI", "OFF"), "-DBUILD_TESTING=OFF", "-DKURVEX_BENCH=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}", f"-DKURVEX_PYTHON_INSTALL_DIR={target.parent}",
            "-DCMAKE_INSTALL_PREFIX=/",
        ]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "-j", str(os.cpu_count() or 2), "--target",
                        "kurvex_python"], check=True)
        subprocess.run(["cmake", "--install", str(build), "--component", "python", "--prefix", "/"], check=True)


setup(
    version=version(),
    packages=[],
    ext_modules=[Extension("kurvex._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
