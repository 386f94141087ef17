"""Draws every picture of the suite into the folder given on the command line.

Each art_*.py beside this file has make(outdir), which writes its own files.
"""
import glob
import importlib.util
import os
import sys


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    for path in sorted(glob.glob(os.path.join(here, 'art_*.py'))):
        spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
        mod = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(mod)
        mod.make(out)


if __name__ == '__main__':
    main()
