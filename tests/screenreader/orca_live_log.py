"""Starts Orca (its arguments as given) with its debug log written line by
line. Orca opens the log with the default block buffering, so the last
phrases said in a quiet window stay unwritten for seconds; the journey waits
to hear a question before answering it, and must read it as it is said."""
import builtins
import runpy
import sys

journal = next((a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--debug-file=")), None)
ouvre = builtins.open


def ouvre_ligne_a_ligne(fichier, mode="r", buffering=-1, *args, **kwargs):
    if fichier == journal and "w" in mode and "b" not in mode and buffering == -1:
        buffering = 1
    return ouvre(fichier, mode, buffering, *args, **kwargs)


builtins.open = ouvre_ligne_a_ligne
sys.argv = ["/usr/bin/orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
