# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libtervane developers
"""Mutation run over src/: generic operators on every code line, each mutant
built incrementally in a worker's own tree and build folder and judged by the
suite: killed, survived or not built.

  python3 scripts/mutate.py list                 the mutants, one key a line
  python3 scripts/mutate.py run [--jobs N]       every mutant
  python3 scripts/mutate.py sample --seconds S   a seeded sample, S seconds
  python3 scripts/mutate.py one KEY              one mutant, with the suite's output
  python3 scripts/mutate.py keys FILE            the mutants whose keys FILE lists
                                                 (bare, or a listing's lines)
  python3 scripts/mutate.py prepare              the workers' builds, ahead of a run

A survivor fails the run unless tests/mutation/equivalent.txt lists its key
with the reason it cannot change behaviour.
"""
import argparse
import concurrent.futures
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = os.path.join(ROOT, "build", "mutate")
EQUIVALENT = os.path.join(ROOT, "tests", "mutation", "equivalent.txt")
SUITE_TIMEOUT_S = 60
SLOW_TEST_S = 0.8


# --- the operators ---------------------------------------------------------

def mask(line):
    """The line with string and character literals and // comments blanked,
    so that operators never touch text."""
    out = []
    i = 0
    quote = None
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\" and i + 1 < len(line):
                out.append("__")
                i += 2
                continue
            out.append(c if c == quote else "_")
            if c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(c)
        elif line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)


SWAPS = {" < ": " <= ", " <= ": " < ", " > ": " >= ", " >= ": " > ", " == ": " != ",
         " != ": " == ", " && ": " || ", " || ": " && "}
SWAP_RE = re.compile(r" (<=|>=|==|!=|<|>|&&|\|\|) ")
NUMBER_RE = re.compile(r"(?<![\w.])(\d+)(?![\w.])")
BOOL_RE = re.compile(r"\b(true|false)\b")
NOT_RE = re.compile(r"(?<![\w)\]])!(?!=)")
RETURN_RE = re.compile(r"^(\s*return )(.+);$")
# A condition's clause ends at the next && or || of its depth, or where the
# depth falls below its own.
CLAUSE_END = re.compile(r"\s(&&|\|\|)\s")


def clause_bounds(masked, at, length):
    """(start, end) of the operands left and right of the operator at `at`."""
    depth = 0
    start = at
    while start > 0:
        c = masked[start - 1]
        if c == ")":
            depth += 1
        elif c == "(":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and (masked.startswith(" && ", start - 4) or
                             masked.startswith(" || ", start - 4) or c in ",;?=" or
                             masked[max(0, start - 7):start] == "return "):
            break
        start -= 1
    depth = 0
    end = at + length
    while end < len(masked):
        c = masked[end]
        if c == "(":
            depth += 1
        elif c == ")":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and (masked.startswith(" && ", end) or masked.startswith(" || ", end)
                             or c in ",;?"):
            break
        end += 1
    return start, end


def line_mutants(line):
    """(operator, new line) for every mutant of one line."""
    masked = mask(line)
    code = masked.strip()
    if (not code or code.startswith("#") or code.startswith("static_assert") or
            code.startswith("//") or code.startswith("*") or code.startswith("/*") or
            code.startswith("namespace") or code.startswith("using ") or
            code.startswith("extern \"C\" {") or code.startswith("}")):
        return []
    found = []
    for m in SWAP_RE.finditer(masked):
        op = " " + m.group(1) + " "
        found.append(("swap", line[:m.start()] + SWAPS[op] + line[m.end():]))
        if m.group(1) in ("&&", "||"):
            left, right = clause_bounds(masked, m.start(), len(op))
            keep = "true" if m.group(1) == "&&" else "false"
            found.append(("drop-left", line[:left].rstrip() + " " * (left > 0 and
                          masked[left - 1] not in "( ") + keep + line[m.start():]))
            found.append(("drop-right", line[:m.end()] + keep + line[right:]))
    for m in NUMBER_RE.finditer(masked):
        value = int(m.group(1))
        for delta in (1, -1):
            if value + delta >= 0:
                found.append(("const%+d" % delta,
                              line[:m.start()] + str(value + delta) + line[m.end():]))
    for m in BOOL_RE.finditer(masked):
        flip = "false" if m.group(1) == "true" else "true"
        found.append(("flag", line[:m.start()] + flip + line[m.end():]))
    for m in NOT_RE.finditer(masked):
        found.append(("not", line[:m.start()] + line[m.end():]))
    m = RETURN_RE.match(masked)
    if m and m.group(2).strip() not in ("{}", "0", "false", "nullptr"):
        found.append(("return", line[:m.end(1)] + "{};"))
    return found


def statements(lines, masked):
    """(first, last) line indexes of every statement that can be removed: it
    starts a line after one that ended a statement or opened a block, and
    ends at its own ';' with its parentheses closed."""
    out = []
    prev_end = True
    i = 0
    while i < len(lines):
        code = masked[i].strip()
        starts = prev_end and code and not code.startswith(("#", "//", "case ", "default:", "[[", '"',
                                                            "static_assert", "using ", "}",
                                                            "{", "namespace", "template"))
        if starts and not re.match(r"^(const|constexpr|constinit|static|inline|struct|enum|"
                                   r"char|bool|int|unsigned|long|size_t|ssize_t|"
                                   r"u?int\d+_t|uid_t|auto)\b", code) \
                and not re.match(r"^[\w:<>]+[*&]?\s+[*&]?\w+\s*(=|\[|\{|;|\()", code) \
                and not re.match(r"^\w[\w:<>]*\s*\(.*\)\s*(const\s*)?(noexcept\s*)?\{$", code):
            depth = 0
            j = i
            while j < len(lines):
                depth += masked[j].count("(") - masked[j].count(")")
                if depth == 0 and masked[j].rstrip().endswith(";"):
                    out.append((i, j))
                    break
                if masked[j].rstrip().endswith(("{", "}")):
                    break
                j += 1
        prev_end = not code or code.endswith((";", "{", "}", ":")) or code.startswith(("#", "//"))
        i += 1
    return out


class Mutant:
    def __init__(self, path, lines, first, last, op, new_lines, key):
        self.path, self.lines, self.first, self.last, self.op = path, lines, first, last, op
        self.new_lines, self.key = new_lines, key


def source_files():
    out = subprocess.run(["git", "ls-files", "src"], cwd=ROOT, capture_output=True, text=True,
                         check=True).stdout.split()
    return sorted(p for p in out if p.endswith((".cpp", ".h")))


def mutants():
    # The sources as they are now: an edit made during a run changes no
    # mutant.
    result = []
    for path in source_files():
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            lines = f.read().split("\n")
        masked = [mask(line) for line in lines]
        in_directive = False
        for i, line in enumerate(lines):
            # A preprocessor directive, continued lines included, is the
            # build's business, not behaviour.
            directive = in_directive or line.lstrip().startswith("#")
            in_directive = directive and line.rstrip().endswith("\\")
            if directive:
                continue
            for op, new in line_mutants(line):
                result.append((path, lines, i, i, op, [new], line.strip(), new.strip()))
        for first, last in statements(lines, masked):
            text = " ".join(l.strip() for l in lines[first:last + 1])
            result.append((path, lines, first, last, "remove", [], text, "(removed)"))
    out = []
    counts = {}
    for path, lines, first, last, op, new_lines, old, new in result:
        base = "%s\t%s\t%s\t%s" % (path, op, old, new)
        counts[base] = counts.get(base, 0) + 1
        key = base if counts[base] == 1 else "%s\t#%d" % (base, counts[base])
        out.append(Mutant(path, lines, first, last, op, new_lines, key))
    return out


def listed_keys(path, tag):
    keys = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for raw in f:
                line = raw.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                # KEY (tab-separated fields) then a tab, the tag and the reason.
                key, sep, why = line.rpartition("\t" + tag + ": ")
                if not sep or not why.strip():
                    sys.exit(os.path.basename(path) + ": no reason given: " + line)
                keys[key] = why
    return keys


def equivalent_keys():
    return listed_keys(EQUIVALENT, "why")


# --- the workers -----------------------------------------------------------

def sync_tree(tree):
    """Makes the worker's tree a copy of the project's files (the fuzz corpus
    aside), touching only the files that differ, so that its build stays
    incremental."""
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=ROOT,
                           capture_output=True, text=True, check=True).stdout.split("\n")
    for name in files:
        if name and not name.startswith("tests/fuzz/corpus/") and \
                os.path.isfile(os.path.join(ROOT, name)):
            copy_if_changed(os.path.join(ROOT, name), os.path.join(tree, name))


def copy_if_changed(src, dst):
    with open(src, "rb") as f:
        data = f.read()
    if os.path.exists(dst):
        with open(dst, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    with open(dst, "wb") as f:
        f.write(data)


# The workers' build: a memory fault or a failed assertion of the standard
# library is a kill like any failed test.
BUILD_OPTIONS = ["-DCMAKE_BUILD_TYPE=Debug", "-DTERVANE_WERROR=ON", "-DTERVANE_BUILD_HOST=OFF",
                 "-DTERVANE_SANITIZE=address,undefined",
                 "-DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS"]


def compiler_cache():
    """The workers share one compiler cache, blind to the folder each tree
    sits in: the second worker's build is mostly the first one's."""
    if not shutil.which("ccache"):
        return [], {}
    env = dict(os.environ, CCACHE_DIR=os.path.join(WORK, "ccache"), CCACHE_BASEDIR=WORK,
               CCACHE_NOHASHDIR="1", CCACHE_MAXSIZE="4G")
    return ["-DCMAKE_C_COMPILER_LAUNCHER=ccache", "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"], env


def killed_by_kernel(r):
    """A compiler the kernel ended (out of memory, most often) is no
    verdict on the code."""
    return r.returncode < 0 or "Killed signal terminated program" in r.stdout


class Worker:
    def __init__(self, index, test_jobs, build_jobs):
        self.dir = os.path.join(WORK, "w%d" % index)
        self.tree = os.path.join(self.dir, "tree")
        self.build = os.path.join(self.dir, "build")
        self.test_jobs = test_jobs
        # All workers' compilers together are no more than the cores.
        self.build_jobs = build_jobs

    def ninja(self, jobs=None):
        return subprocess.run(["ninja", "-C", self.build, "-j", str(jobs or self.build_jobs)],
                              capture_output=True, encoding="utf-8", errors="replace",
                              env=compiler_cache()[1] or None)

    def prepare(self, jobs=None):
        sync_tree(self.tree)
        if not os.path.exists(os.path.join(self.build, "build.ninja")):
            subprocess.run(["cmake", "-S", self.tree, "-B", self.build, "-G", "Ninja",
                            *BUILD_OPTIONS, *compiler_cache()[0]], check=True,
                           capture_output=True)
        r = self.ninja(jobs)
        if killed_by_kernel(r):
            sys.exit("the kernel ended a compiler of the unmutated tree (memory?):\n" +
                     r.stdout[-3000:])
        if r.returncode != 0:
            sys.exit("the unmutated tree does not build:\n" + r.stdout[-3000:])

    def check_suite(self):
        """A suite that fails unmutated would call every mutant killed. The
        trees and their builds are alike: the first worker's run speaks for
        all (and records the tests' times that order the others'). Nothing
        else runs yet, so its tests take every core."""
        r = self.ctest(jobs=os.cpu_count() or 2)
        if r.returncode != 0:
            sys.exit("the unmutated tree fails its suite:\n" + r.stdout[-3000:])

    def ctest(self, *selection, jobs=None):
        # The explorer takes a minute and more of every core: it has its
        # own step in the test command, and judges no mutant.
        return subprocess.run(["ctest", "--test-dir", self.build, "-j", str(jobs or self.test_jobs),
                               "-LE", "explore",
                               "--timeout", str(SUITE_TIMEOUT_S), "--stop-on-failure",
                               "--output-on-failure", *selection],
                              capture_output=True, encoding="utf-8", errors="replace")

    def slow_tests(self):
        """The tests the unmutated run found slower than a second, from
        CTest's own record of their times."""
        slow = []
        try:
            with open(os.path.join(self.build, "Testing", "Temporary", "CTestCostData.txt"),
                      encoding="utf-8") as f:
                for line in f:
                    fields = line.split()
                    if len(fields) == 3 and float(fields[2]) > SLOW_TEST_S:
                        slow.append(re.escape(fields[0]))
        except (OSError, ValueError):
            pass
        return slow

    def suite(self):
        """The fast tests first, where most mutants die, then the slow ones."""
        slow = self.slow_tests()
        if not slow:
            return self.ctest()
        pattern = "^(" + "|".join(slow) + ")$"
        r = self.ctest("-E", pattern)
        return r if r.returncode != 0 else self.ctest("-R", pattern)

    def judge(self, m, verbose=False):
        path = os.path.join(self.tree, m.path)
        lines = m.lines
        mutated = lines[:m.first] + m.new_lines + lines[m.last + 1:]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(mutated))
        try:
            # A mutant may print any bytes: the output is read as text come what may.
            r = self.ninja()
            if killed_by_kernel(r):
                return "ended by the kernel", r.stdout[-2000:]
            if r.returncode != 0:
                return "not built", r.stdout[-2000:] if verbose else ""
            r = self.suite()
            if r.returncode == 0:
                return "survived", (r.stdout if verbose else "")
            # Which tests killed it: a kill by a test that has nothing to do
            # with the line is a flaky test to look at.
            failed = re.findall(r"^\s*\d+ - (\S+) \((?!Skipped|Not Run)", r.stdout, re.M)
            return "killed", (r.stdout if verbose else " ".join(failed) or "(no test named)")
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(lines))


def workers_for(jobs, cores):
    """The workers' trees and builds; their compilers together are no more
    than the cores."""
    nproc = os.cpu_count() or 2
    test_jobs = max(2, min(8, 2 * nproc // jobs))
    return [Worker(i, test_jobs, max(1, cores // jobs)) for i in range(jobs)]


def prepare_only(jobs):
    """Builds the workers' trees ahead of a run, on TERVANE_JOBS cores (or
    every core), so that the run starts with its suite check."""
    cores = int(os.environ.get("TERVANE_JOBS") or os.cpu_count() or 2)
    workers = workers_for(jobs, cores)
    workers[0].prepare(cores)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(Worker.prepare, workers[1:]))
    print("mutate: %d workers prepared on %d cores" % (jobs, cores))


def run(selected, jobs, seconds=None, verbose=False):
    nproc = os.cpu_count() or 2
    jobs = jobs or max(1, nproc // 2)
    workers = workers_for(jobs, nproc)
    print("mutate: %d mutants, %d workers" % (len(selected), jobs), flush=True)
    # The first worker on every core; the others then take its objects from
    # the shared cache, their cores shared.
    # The first worker's suite runs while the others build.
    workers[0].prepare(nproc)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        check = pool.submit(workers[0].check_suite)
        list(pool.map(Worker.prepare, workers[1:]))
        check.result()
    costs = os.path.join("Testing", "Temporary", "CTestCostData.txt")
    for w in workers[1:]:
        if os.path.exists(os.path.join(workers[0].build, costs)):
            os.makedirs(os.path.dirname(os.path.join(w.build, costs)), exist_ok=True)
            shutil.copyfile(os.path.join(workers[0].build, costs), os.path.join(w.build, costs))
    # The sample's time counts from the first mutant, not the first build.
    deadline = None if seconds is None else time.time() + seconds
    free = list(workers)
    lock = threading.Lock()
    verdicts = {}

    def one(m):
        with lock:
            w = free.pop()
        try:
            if deadline is not None and time.time() > deadline:
                return m, "not run", ""
            try:
                return (m,) + w.judge(m, verbose)
            except Exception as error:  # pylint: disable=broad-except
                # Never silently lost: the run reports it as a survivor would be.
                return m, "survived", "the judge failed: %r" % error
        finally:
            with lock:
                free.append(w)

    started = time.time()
    killers = open(os.path.join(WORK, "killers.txt"), "w", encoding="utf-8")
    with killers, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = [pool.submit(one, m) for m in selected]
        for future in concurrent.futures.as_completed(futures):
            m, verdict, out = future.result()
            verdicts[m.key] = verdict
            if verdict == "survived" or verbose:
                print("%s\t%s" % (verdict, m.key), flush=True)
            if verbose and out:
                print(out)
            elif verdict == "killed":
                killers.write("%s\t%s\n" % (m.key, out))
            if len(verdicts) % 100 == 0:
                print("mutate: %d of %d judged, %.0f s" % (len(verdicts), len(selected),
                                                           time.time() - started), flush=True)
    return verdicts, time.time() - started


def report(all_mutants, verdicts, seconds, equivalent):
    tally = {}
    for v in verdicts.values():
        tally[v] = tally.get(v, 0) + 1
    survivors = [k for k, v in verdicts.items() if v == "survived"]
    listed = [k for k in survivors if k in equivalent]
    unlisted = [k for k in survivors if k not in equivalent]
    killed = tally.get("killed", 0)
    judged = killed + len(unlisted)
    score = 100.0 * killed / judged if judged else 100.0
    print("mutate: %d judged in %.0f s: %d killed, %d survived (%d listed as equivalent, "
          "%d not), %d not built, %d not run; score %.1f%% of the mutants not listed "
          "as equivalent"
          % (len(verdicts), seconds, killed, len(survivors), len(listed), len(unlisted),
             tally.get("not built", 0), tally.get("not run", 0), score))
    # A listed mutant that the suite now kills is not equivalent after all.
    stale = [k for k, v in verdicts.items() if v == "killed" and k in equivalent]
    # Only the files this run judged: a run over one file says nothing of others.
    known = {m.key for m in all_mutants}
    files = {m.path for m in all_mutants}
    gone = [k for k in equivalent
            if k.split("\t", 1)[0] in files and k not in known]
    for k in stale:
        print("listed but killed: " + k)
    for k in gone:
        print("listed but no longer a mutant: " + k)
    for k in unlisted:
        print("SURVIVED: " + k)
    ended = [k for k, v in verdicts.items() if v == "ended by the kernel"]
    for k in ended:
        print("NO VERDICT, the kernel ended its compiler (memory?): " + k)
    # A stale listing is printed, not fatal: a flaky kill must not fail a run.
    return not unlisted and not ended


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("verb", choices=["list", "run", "sample", "one", "keys", "prepare"])
    parser.add_argument("key", nargs="?")
    parser.add_argument("--jobs", type=int, default=0)
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--seed", default=None)
    parser.add_argument("--file", default=None, help="only the mutants of this source")
    parser.add_argument("--workdir", default=None, help="the workers' folder (build/mutate)")
    args = parser.parse_args()
    global WORK
    if args.workdir:
        WORK = os.path.abspath(args.workdir)
    all_mutants = mutants()
    if args.file:
        all_mutants = [m for m in all_mutants if m.path == args.file]
    if args.verb == "list":
        for m in all_mutants:
            print(m.key)
        return 0
    if args.verb == "prepare":
        prepare_only(args.jobs or max(1, (os.cpu_count() or 2) // 2))
        return 0
    equivalent = equivalent_keys()
    if args.verb == "one":
        chosen = [m for m in all_mutants if m.key == args.key]
        if not chosen:
            sys.exit("no such mutant")
        verdicts, _ = run(chosen, 1, verbose=True)
        return 0
    if args.verb == "keys":
        with open(args.key, encoding="utf-8") as f:
            # Bare keys, or a listing's lines with their reasons.
            wanted = {re.sub(r"\twhy: .*", "", line.rstrip("\n"))
                      for line in f if line.strip() and not line.startswith("#")}
        chosen = [m for m in all_mutants if m.key in wanted]
        verdicts, seconds = run(chosen, args.jobs)
        return 0 if report(all_mutants, verdicts, seconds, equivalent) else 1
    if args.verb == "run":
        verdicts, seconds = run(all_mutants, args.jobs)
        return 0 if report(all_mutants, verdicts, seconds, equivalent) else 1
    # The sample's seed is the commit's, so a run can be repeated exactly.
    seed = args.seed or subprocess.run(["git", "rev-parse", "HEAD"], cwd=ROOT,
                                       capture_output=True, text=True).stdout.strip()
    order = list(all_mutants)
    random.Random(hashlib.sha256(seed.encode()).hexdigest()).shuffle(order)
    print("mutate: sample seeded with %s" % seed)
    verdicts, seconds = run(order, args.jobs, seconds=args.seconds)
    verdicts = {k: v for k, v in verdicts.items() if v != "not run"}
    return 0 if report(all_mutants, verdicts, seconds, equivalent) else 1


if __name__ == "__main__":
    sys.exit(main())
