#!/usr/bin/env bash
# Catalog start-up as a whole process beside sqlite3 importing the same part rows,
# in one run: `ortello-cli catalog stats` on a home whose catalog has N parts,
# and `sqlite3 DB .import` of those rows, pre-split into one tab-separated table.
# Prints the medians of both (wall clock and CPU), their ratio, and the stats
# process's peak resident memory as a multiple of the catalog file's size; then
# the median of ortello-bench-parsefloor, the per-line work before anything is
# stored, and the ratio start-up would reach if storing the entries cost nothing;
# and of its --lay-out run, which also lays every entry out in memory as plainly
# as it can be, the least a loader keeping entries of this size pays.
#
#   bench/catalog-startup.sh [BUILD_DIR]
#   ORTELLO_BENCH_PARTS (1000000)  ORTELLO_BENCH_RUNS (5)  ORTELLO_BENCH_CPU (0; "" = no pinning)
#   ORTELLO_BENCH_SQLITE_DB ("file", or "memory" for an in-memory database)
#
# The catalog is made by the build's generator under $TMPDIR/ortello-bench and
# kept there (the same file the C++ benchmarks use); the TSV is made once from it,
# outside the timing. The machine should be otherwise idle: check `uptime`.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
parts=${ORTELLO_BENCH_PARTS:-1000000}
runs=${ORTELLO_BENCH_RUNS:-5}
cpu=${ORTELLO_BENCH_CPU-0}
dbkind=${ORTELLO_BENCH_SQLITE_DB:-file}
cli=$build/app/ortello-cli
gen=$build/tools/ortello-gencatalog
floor=$build/bench/ortello-bench-parsefloor
dir=${TMPDIR:-/tmp}
dir=${dir%/}/ortello-bench
catalog=$dir/m_dav_$parts.dat
tsv=$dir/parts_$parts.tsv
home=$dir/stats-home-$parts

for tool in "$cli" "$gen"; do
    [[ -x $tool ]] || { echo "missing $tool: build ortello-cli and ortello-gencatalog first" >&2; exit 2; }
done
for tool in sqlite3 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
pin=()
if [[ -n $cpu ]] && command -v taskset >/dev/null; then pin=(taskset -c "$cpu"); fi

mkdir -p "$dir" "$home/data"
if [[ ! -s $catalog ]]; then
    "$gen" --parts "$parts" --seed 1 -o "$catalog.part.$$"
    mv "$catalog.part.$$" "$catalog"
fi
ln -sfn "$catalog" "$home/data/M_dav.dat"
# The header's names as columns, then every part line: the two header lines,
# node and comment lines and blank lines are not rows.
if [[ ! -s $tsv || $tsv -ot $catalog ]]; then
    awk 'NR == 1 || (NR > 2 && $0 !~ /^[][{~#`^;]/ && $0 ~ /[^ \t\r]/) { sub(/\r$/, ""); gsub(/\|/, "\t"); print }' \
        "$catalog" >"$tsv.part.$$"
    mv "$tsv.part.$$" "$tsv"
fi
bytes=$(stat -c %s "$catalog")
cat "$catalog" "$tsv" >/dev/null  # both in the page cache before the first timed run

db=$dir/import-$$.db
[[ $dbkind == memory ]] && db=:memory:
rusage=$dir/rusage-$$
trap 'rm -f "$rusage" "$dir/import-$$.db"' EXIT

# Runs a command once; appends "wall cpu maxrss_kib" to the named array.
measure() {
    local -n out=$1
    shift
    local start end
    start=$EPOCHREALTIME
    /usr/bin/time -f '%U %S %M' -o "$rusage" "${pin[@]}" "$@" >/dev/null
    end=$EPOCHREALTIME
    local u s m
    read -r u s m <"$rusage"
    out+=("$(awk -v a="$start" -v b="$end" -v u="$u" -v s="$s" -v m="$m" 'BEGIN { printf "%.3f %.2f %d", b - a, u + s, m }')")
}

median() {  # column $1 of the rows on stdin
    sort -g -k"$1","$1" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
stats=()
imports=()
floors=()
layouts=()
export ORTELLO_REGISTRY=$home/registry.ini
for ((i = 0; i < runs; i++)); do
    measure stats "$cli" --home "$home" catalog stats
    rm -f "$dir/import-$$.db"
    measure imports sqlite3 "$db" -cmd '.mode tabs' ".import $tsv parts"
    if [[ -x $floor ]]; then
        measure floors "$floor" "$catalog"
        measure layouts "$floor" --lay-out "$catalog"
    fi
done

# What both read, checked once outside the timing.
loaded=$("$cli" --home "$home" catalog stats | tr -d ' \n')
rows=$(sqlite3 "$dir/import-$$.db" 'select count(*) from parts' 2>/dev/null || echo "?")
[[ $dbkind == memory ]] && rows=$(sqlite3 :memory: -cmd '.mode tabs' ".import $tsv parts" 'select count(*) from parts')
nparts=$(sed -n 's/.*"parts":\([0-9]*\).*/\1/p' <<<"$loaded")
errors=$(sed -n 's/.*"loadErrors":\[\(.*\)\].*/\1/p' <<<"$loaded")

s_wall=$(printf '%s\n' "${stats[@]}" | median 1)
s_cpu=$(printf '%s\n' "${stats[@]}" | median 2)
s_rss=$(printf '%s\n' "${stats[@]}" | median 3)
q_wall=$(printf '%s\n' "${imports[@]}" | median 1)
q_cpu=$(printf '%s\n' "${imports[@]}" | median 2)

echo "catalog $catalog: $bytes bytes, $nparts parts loaded${errors:+, load errors: $errors}; sqlite3 rows $rows ($dbkind database)"
echo "$runs runs each${pin[*]:+, pinned: ${pin[*]}}; load average at the start: $load"
awk -v sw="$s_wall" -v sc="$s_cpu" -v sr="$s_rss" -v qw="$q_wall" -v qc="$q_cpu" -v b="$bytes" 'BEGIN {
    printf "catalog stats   median %.3f s wall, %.2f s cpu; peak RSS %.0f MiB = %.2f x file size\n", sw, sc, sr / 1024, sr * 1024 / b
    printf "sqlite3 .import median %.3f s wall, %.2f s cpu\n", qw, qc
    printf "ratio sqlite3 / catalog stats: %.2f x wall, %.2f x cpu\n", qw / sw, (sc > 0 ? qc / sc : 0)
}'
if ((${#floors[@]})); then
    f_wall=$(printf '%s\n' "${floors[@]}" | median 1)
    f_cpu=$(printf '%s\n' "${floors[@]}" | median 2)
    awk -v fw="$f_wall" -v fc="$f_cpu" -v sc="$s_cpu" -v qw="$q_wall" -v qc="$q_cpu" 'BEGIN {
        printf "parse only, nothing stored: median %.3f s wall, %.2f s cpu (%.0f%% of catalog stats cpu)\n", fw, fc, (sc > 0 ? 100 * fc / sc : 0)
        printf "ratio sqlite3 / parse only: %.2f x wall, %.2f x cpu (the ceiling while every line is parsed in full at start-up)\n", qw / fw, (fc > 0 ? qc / fc : 0)
    }'
    l_wall=$(printf '%s\n' "${layouts[@]}" | median 1)
    l_cpu=$(printf '%s\n' "${layouts[@]}" | median 2)
    l_rss=$(printf '%s\n' "${layouts[@]}" | median 3)
    awk -v lw="$l_wall" -v lc="$l_cpu" -v lr="$l_rss" -v sc="$s_cpu" -v qw="$q_wall" -v qc="$q_cpu" -v b="$bytes" 'BEGIN {
        printf "parse and lay out, no editors: median %.3f s wall, %.2f s cpu (%.0f%% of catalog stats cpu); peak RSS %.0f MiB = %.2f x file size\n", lw, lc, (sc > 0 ? 100 * lc / sc : 0), lr / 1024, lr * 1024 / b
        printf "ratio sqlite3 / parse and lay out: %.2f x wall, %.2f x cpu (the ceiling for entries of this size, before any editor runs)\n", qw / lw, (lc > 0 ? qc / lc : 0)
    }'
fi
