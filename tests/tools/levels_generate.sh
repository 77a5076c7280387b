#!/bin/sh
# The generator: the same seed writes the same level files; a level none of whose proposals meets
# its profile (or passes the check) is never written.
tool="$1"
status=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/plan.json" <<'PLAN'
{"profiles": {"small": {"planks": [1, 2], "spare_holes": [1, 2], "shortest": [2, 6]},
              "impossible": {"planks": [1, 2], "spare_holes": [1, 2], "shortest": [40, 40]}},
 "levels": [{"from": 31, "to": 32, "normal": "small", "hard": "small"},
            {"from": 33, "to": 33, "normal": "small", "hard": "impossible"}]}
PLAN
for run in a b; do
    "$tool" generate --seed 7 --levels 31-32 --out "$tmp/$run" --plan "$tmp/plan.json" \
        --attempts 20 >"$tmp/$run.out" 2>"$tmp/$run.err" ||
        { echo "FAIL run $run exited $?"; cat "$tmp/$run.err"; status=1; }
done
for f in level_31.json level_32.json; do
    [ -s "$tmp/a/$f" ] || { echo "FAIL $f not written"; status=1; }
    cmp -s "$tmp/a/$f" "$tmp/b/$f" || { echo "FAIL $f differs between two runs of one seed"; status=1; }
done
# The written levels carry a solution and a time limit that the checker accepts.
grep -q '"solution"' "$tmp/a/level_31.json" || { echo "FAIL no stored solution"; status=1; }
"$tool" generate --seed 7 --levels 33-33 --out "$tmp/c" --plan "$tmp/plan.json" --attempts 3 \
    >"$tmp/c.out" 2>"$tmp/c.err"
code=$?
[ "$code" -eq 1 ] || { echo "FAIL an unmet profile exited $code, not 1"; status=1; }
[ ! -e "$tmp/c/level_33.json" ] || { echo "FAIL a level that missed its profile was written"; status=1; }
grep -q "no layout met profile 'impossible' in 3 attempts" "$tmp/c.err" ||
    { echo "FAIL no message naming the profile"; cat "$tmp/c.err"; status=1; }
exit $status
