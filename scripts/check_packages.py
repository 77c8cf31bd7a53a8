#!/usr/bin/python3
"""Proves the Debian package list whole: everything the build and the tests use from the system
comes from a listed package or from one that a listed package pulls in.

After a build, it gathers what the build used from the system: the headers of every object
(`ninja -t deps`), the libraries of every link line and the programs the build's commands run
(build.ninja); and what the tests use: the programs they look up or run, the files they name
under /usr, and the Python modules of the Python code they run. Each file is mapped to its
package with `dpkg -S`. The packages that a fresh Debian 12 has without asking (priority
"required") and the listed ones with everything they depend on (`apt-cache depends --recurse`,
Depends and Pre-Depends only) make the closure; a file whose package is outside it, or that no
package holds, fails the check with the file, who uses it and the package to add.

Usage: check_packages.py [--build DIR] [--list FILE] [--root DIR] [--verbose]
(defaults: build, scripts/debian-packages.txt and the tree this script is in).
"""

import argparse
import ast
import os
import re
import shutil
import subprocess
import sys
import time

PYTHON = "/usr/bin/python3"
# Files the system provides that no package holds, or that are made at install time.
IGNORED_PREFIXES = ("/proc/", "/sys/", "/dev/", "/tmp/")


def run(args, check=True, **kw):
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)
    if check and r.returncode != 0:
        sys.exit(f"check_packages: {' '.join(args[:3])} failed: {r.stderr.strip()[:500]}")
    return r


# The project's own folders (its source tree, the tree the build was made from, the build).
OWN = []


def is_system_path(path, root, build):
    path = os.path.normpath(path)
    if not path.startswith("/") or path.startswith(IGNORED_PREFIXES):
        return False
    for own in OWN + [root, build]:
        if path == own or path.startswith(own + os.sep):
            return False
    return True


# ---- What the build used -----------------------------------------------------------------------


def build_headers(build, root, uses):
    """Every system header an object of the build includes (the compiler's dependency records)."""
    out = run(["ninja", "-C", build, "-t", "deps"]).stdout
    target = None
    for line in out.splitlines():
        if not line.startswith(" "):
            target = line.split(":", 1)[0]
            continue
        path = line.strip()
        if path and is_system_path(path, root, build):
            uses.setdefault(os.path.normpath(path), f"included by {target}")


def linker_file(name):
    """The file the linker takes for -l<name>."""
    for candidate in (f"lib{name}.so", f"lib{name}.a"):
        r = run(["cc", f"-print-file-name={candidate}"], check=False)
        found = r.stdout.strip()
        if r.returncode == 0 and os.path.isabs(found) and os.path.exists(found):
            return os.path.normpath(found)
    return None


def build_links_and_programs(build, root, uses):
    """The libraries of every link line and the absolute programs of every build command."""
    text = open(os.path.join(build, "build.ninja"), encoding="utf-8", errors="replace").read()
    target = None
    for line in text.splitlines():
        if line.startswith("build "):
            target = line[6:].split(":", 1)[0].strip()
        stripped = line.strip()
        if stripped.startswith("LINK_LIBRARIES = ") or stripped.startswith("LINK_PATH = "):
            for word in stripped.split(" = ", 1)[1].split():
                if word.startswith("-l") and len(word) > 2:
                    path = linker_file(word[2:])
                    if path is None:
                        uses.setdefault(f"-l{word[2:]}", f"linked by {target} (no such library here)")
                    elif is_system_path(path, root, build):
                        uses.setdefault(path, f"linked by {target} ({word})")
                elif word.startswith("/") and is_system_path(word, root, build):
                    uses.setdefault(os.path.normpath(word), f"linked by {target}")
        elif stripped.startswith("COMMAND = "):
            for program in re.findall(r"(?<![\w./-])(/(?:usr/)?s?bin/[\w.+-]+)", stripped):
                uses.setdefault(program, f"run by the build for {target}")


# ---- What the tests use ------------------------------------------------------------------------

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# A program looked up or started by name.
LOOKUP = re.compile(
    r'\b(?:onPath|findOnPath|haveTool|findProgram|programOnPath|which|posix_spawnp\s*\([^,]*,|'
    r'execlp|execvp)\s*\(?\s*"([A-Za-z][\w.+-]*)"')
COMMAND_V = re.compile(r"command -v\s+([A-Za-z][\w.+-]*)")
# A command line in a literal: a program name, a space and the start of its arguments.
COMMAND_LINE = re.compile(r"^([A-Za-z][\w.+-]*) (?=['\"+-])")
LAUNCHER = re.compile(r"\b(?:system|popen|execv|execl|execvp|execlp|posix_spawnp?|QProcess|run)\s*\(")
PYTHON_INLINE = re.compile(r"python3\s+-c\s+'([^']*)'")


def test_sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        rel = os.path.relpath(folder, root)
        parts = rel.split(os.sep)
        if not any(p in ("tests", "testing", "testsupport") for p in parts):
            continue
        for name in files:
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def python_imports(code):
    modules = set()
    try:
        tree = ast.parse(code)
    except SyntaxError:
        return set(re.findall(r"^\s*(?:import|from)\s+([A-Za-z_]\w*)", code, re.M))
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            modules.update(a.name.split(".")[0] for a in node.names)
        elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
            modules.add(node.module.split(".")[0])
    return modules


def unescape(literal):
    return literal.encode("utf-8").decode("unicode_escape", errors="replace")


def test_uses(root, build, uses, modules, problems):
    scripts = {n for n in os.listdir(os.path.join(root, "scripts")) if n.endswith(".py")}
    for path in test_sources(root):
        rel = os.path.relpath(path, root)
        text = open(path, encoding="utf-8", errors="replace").read()
        launches = bool(LAUNCHER.search(text))
        # Looked up by name in code, not in a comment's prose ("..., which \"Undo\" brings back").
        code_only = re.sub(r"^\s*//[^\n]*", "", text, flags=re.M)
        programs = set(LOOKUP.findall(code_only))
        literals = [m.group(1) for m in LITERAL.finditer(text)]
        # Adjacent literals ("a" "b") read as one, as the compiler joins them.
        joined = re.sub(r'"\s*\n?\s*"', "", text)
        literals += [m.group(1) for m in LITERAL.finditer(joined)]
        for lit in literals:
            programs.update(COMMAND_V.findall(lit))
            if launches:
                m = COMMAND_LINE.match(lit)
                if m and shutil.which(m.group(1)):
                    programs.add(m.group(1))
            for absolute in re.findall(r"(?<![\w.])(/(?:usr|etc|opt)/[^\s'\"]+)", lit):
                # A file or folder the test reads from a package (one that is not there here is
                # a place the test only looks in).
                found = os.path.normpath(absolute)
                if os.path.exists(found) and is_system_path(found, root, build) and found.count("/") >= 3:
                    uses.setdefault(found, f"named by {rel}")
            for code in PYTHON_INLINE.findall(lit):
                for mod in python_imports(unescape(code)):
                    modules.setdefault(mod, f"imported by Python code in {rel}")
            for script in re.findall(r"([\w-]+\.py)\b", lit):
                if script in scripts and "python3" in text:
                    source = open(os.path.join(root, "scripts", script), encoding="utf-8").read()
                    for mod in python_imports(source):
                        modules.setdefault(mod, f"imported by scripts/{script}, run by {rel}")
        # Python source the test writes out and runs (a raw literal named like k...Script).
        for code in re.findall(r'R"(\w*)\((.*?)\)\1"', text, re.S) if 'R"' in text else []:
            if "python" in text and re.search(r"^\s*(?:import|from)\s", code[1], re.M):
                for mod in python_imports(code[1]):
                    modules.setdefault(mod, f"imported by Python code in {rel}")
        for program in programs:
            found = shutil.which(program)
            if found is None:
                problems.append(f"{rel} runs the program '{program}', which is on no path here: "
                                "install it, and add its package to the list")
            else:
                uses.setdefault(os.path.normpath(found), f"run by {rel}")


def module_files(modules, root, build, uses, problems):
    if not modules:
        return
    code = ("import importlib.util, sys\n"
            "for m in sys.argv[1:]:\n"
            "    try:\n"
            "        s = importlib.util.find_spec(m)\n"
            "    except Exception:\n"
            "        s = None\n"
            "    o = s.origin if s and s.origin not in (None, 'built-in', 'frozen') else ''\n"
            "    if s and not o and s.submodule_search_locations: o = list(s.submodule_search_locations)[0]\n"
            "    print(m + '\\t' + ('' if s is None else (o or 'built-in')))\n")
    out = run([PYTHON, "-c", code] + sorted(modules)).stdout
    for line in out.splitlines():
        name, _, origin = line.partition("\t")
        if not origin:
            problems.append(f"{modules[name]}: the Python module '{name}' is not importable by {PYTHON} "
                            "here: install it, and add its package to the list")
        elif origin != "built-in" and is_system_path(origin, root, build):
            uses.setdefault(os.path.normpath(origin), f"the Python module '{name}', {modules[name]}")


# ---- Files to packages, and the closure of the list --------------------------------------------


def owners(paths):
    """dpkg -S for many paths at once; also tries the path through merged /usr and symlinks."""
    def variants(p):
        out = [p]
        if p.startswith("/usr/"):
            out.append(p[4:])
        elif p.startswith(("/lib", "/bin", "/sbin")):
            out.append("/usr" + p)
        real = os.path.realpath(p)
        if real != p:
            out += [real, real[4:] if real.startswith("/usr/") else "/usr" + real]
        return out

    wanted = {}
    for p in paths:
        for v in variants(p):
            wanted.setdefault(v, set()).add(p)
    exact, through = {}, {}
    names = list(wanted)
    for i in range(0, len(names), 2000):
        r = run(["dpkg-query", "-S"] + names[i:i + 2000], check=False)
        for line in r.stdout.splitlines():
            pkgs, _, path = line.rpartition(": ")
            if not pkgs or path not in wanted or pkgs.startswith("diversion"):
                continue
            for pkg in pkgs.split(", "):
                for original in wanted[path]:
                    (exact if path == original else through).setdefault(original, set()).add(pkg.split(":")[0])
    # The package of the path itself (a -dev package's link), else of the file it leads to.
    return {p: exact.get(p) or through[p] for p in set(exact) | set(through)}


def closure(listed):
    base = run(["dpkg-query", "-W", "-f", "${Package}\t${Priority}\t${Essential}\n"]).stdout
    have = set()
    for line in base.splitlines():
        pkg, prio, essential = (line.split("\t") + ["", ""])[:3]
        if prio == "required" or essential == "yes":
            have.add(pkg)
    roots = sorted(set(listed) | have)
    r = run(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts",
             "--no-breaks", "--no-replaces", "--no-enhances"] + roots, check=False)
    if r.returncode != 0 and not r.stdout:
        sys.exit(f"check_packages: apt-cache depends failed (run apt-get update first?): {r.stderr.strip()[:300]}")
    for line in r.stdout.splitlines():
        s = line.strip().lstrip("|")
        if not line.startswith(" "):
            have.add(s.strip("<>").split(":")[0])
        elif s.startswith(("Depends:", "PreDepends:")):
            have.add(s.split(":", 1)[1].strip().strip("<>").split(":")[0])
        elif line.startswith("    ") and ":" not in s:
            have.add(s.split(":")[0])  # a package that provides a virtual one
    return have


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.dirname(here))
    ap.add_argument("--build", default=None)
    ap.add_argument("--list", default=None)
    ap.add_argument("--verbose", action="store_true", help="every file the tests use, with its package")
    args = ap.parse_args()
    root = os.path.realpath(args.root)
    build = os.path.realpath(args.build or os.path.join(root, "build"))
    listing = args.list or os.path.join(root, "scripts", "debian-packages.txt")
    if not os.path.exists(os.path.join(build, "build.ninja")):
        sys.exit(f"check_packages: no build in {build}: build first")
    t0 = time.monotonic()
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as cache:
        for line in cache:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                OWN.append(os.path.realpath(line.split("=", 1)[1].strip()))
    listed = [l.strip() for l in open(listing, encoding="utf-8") if l.strip() and not l.lstrip().startswith("#")]
    uses, modules, problems = {}, {}, []
    build_headers(build, root, uses)
    build_links_and_programs(build, root, uses)
    test_uses(root, build, uses, modules, problems)
    module_files(modules, root, build, uses, problems)
    for path, why in uses.items():
        if path.startswith("-l"):
            problems.append(f"{why}: {path}: install the library, and add its package to the list")
    files = [p for p in uses if not p.startswith("-l")]
    owned = owners(files)
    have = closure(listed)
    missing = {}
    if args.verbose:
        for path in sorted(files):
            if not uses[path].startswith(("included by", "linked by", "run by the build")):
                print(f"  {path}: {', '.join(sorted(owned.get(path, {'?'})))} ({uses[path]})")
    for path in sorted(files):
        pkgs = owned.get(path)
        if not pkgs:
            problems.append(f"{path} ({uses[path]}) belongs to no Debian package: "
                            "it was installed by hand, and CI will not have it")
        elif not pkgs & have:
            missing.setdefault(" or ".join(sorted(pkgs)), []).append(path)
    shown_list = os.path.relpath(listing, root) if os.path.realpath(listing).startswith(root + os.sep) else listing
    for pkg, paths in sorted(missing.items()):
        shown = "; ".join(f"{p} ({uses[p]})" for p in paths[:3])
        more = f" and {len(paths) - 3} more" if len(paths) > 3 else ""
        problems.append(f"package {pkg} is neither in {shown_list} nor pulled in by a "
                        f"package there, yet the build or the tests use {shown}{more}: add {pkg.split(' or ')[0]}")
    took = time.monotonic() - t0
    print(f"check_packages: {len(files)} system files and {len(modules)} Python modules used, "
          f"from {len({p for s in owned.values() for p in s})} packages; {len(listed)} listed, "
          f"{len(have)} with what they pull in ({took:.1f} s)")
    if problems:
        for p in problems:
            print(f"check_packages: MISSING: {p}")
        return 1
    print("check_packages: every package used is listed or pulled in by a listed package")
    return 0


if __name__ == "__main__":
    sys.exit(main())
