#!/bin/sh
# Bad arguments to the level tool: each gets exit code 2 and one line naming what is wrong.
tool="$1"
status=0
expect_usage() {
    want="$1"
    shift
    err=$("$tool" "$@" 2>&1 >/dev/null)
    code=$?
    lines=$(printf '%s\n' "$err" | wc -l)
    case "$err" in
    *"$want"*) ;;
    *) echo "FAIL '$*': message '$err' does not say '$want'"; status=1 ;;
    esac
    [ "$code" -eq 2 ] || { echo "FAIL '$*': exit code $code, not 2"; status=1; }
    [ "$lines" -eq 1 ] || { echo "FAIL '$*': $lines lines of message, not 1"; status=1; }
}
expect_usage "missing command"
expect_usage "unknown command 'frobnicate'" frobnicate
expect_usage "no level '0'" solve 0 normal
expect_usage "no level 'x3'" check 1 x3
expect_usage "no level '999'" check 999
expect_usage "part must be normal or hard, not 'medium'" solve 1 medium
expect_usage "unknown option '--wirte'" solve 1 hard --wirte
expect_usage "--budget needs a number of moves" solve 1 hard --budget
expect_usage "--budget needs a number of moves" solve 1 hard --budget 0
expect_usage "solve needs LEVEL normal|hard" solve 1
expect_usage "no level '--json'" stats --json
expect_usage "no level '101'" stats --csv 1 101
expect_usage "generate needs --seed N" generate --levels 31-32 --out /tmp/x
expect_usage "generate needs --levels A-B" generate --seed 1 --out /tmp/x
expect_usage "generate needs --out DIR" generate --seed 1 --levels 31-32
expect_usage "--levels needs A-B" generate --seed 1 --levels 32-31 --out /tmp/x
expect_usage "--seed needs a whole number" generate --seed x --levels 31 --out /tmp/x
expect_usage "unknown option '--sead'" generate --sead 1
expect_usage "has no profiles for level 101" generate --seed 1 --levels 100-101 --out /tmp/x
# A level file with a number too large for a double stops the tool with the file's message.
tmp=$(mktemp -d)
cp -r "$(dirname "$0")/../../content" "$tmp/content"
sed -i 's/"time": [0-9]*/"time": 1e400/' "$tmp/content/levels/level_03.json"
export PLANKFALL_CONTENT_DIR="$tmp/content"
expect_usage "levels/level_03.json: entry \"normal.time\": the number 1e400 is too large" check
unset PLANKFALL_CONTENT_DIR
rm -rf "$tmp"
exit $status
