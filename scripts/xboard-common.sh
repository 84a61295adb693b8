# Shared by scripts/xboard-match, scripts/soak and scripts/pgn-endings, which source it: finding
# xboard, xvfb-run and the opponent engines, the wrapper through which xboard
# starts the engine (it records how every engine process ended and can
# sample its resident memory), and reading how the games of a PGN file
# ended.
#
#   . "$(dirname "${BASH_SOURCE[0]}")/xboard-common.sh"

# Path of a program on PATH or in /usr/games; nothing when there is none.
xb_find_tool() {
  command -v "$1" 2>/dev/null || { [ -x "/usr/games/$1" ] && echo "/usr/games/$1"; }
}

# The command line of an opponent engine by name (phalanx, fairymax).
xb_opponent() {
  local path
  path=$(xb_find_tool "$1") || return 1
  case "$1" in
    phalanx) echo "$path -l-" ;;  # no learning file: the same opponent every run
    *) echo "$path" ;;
  esac
}

# Writes the engine wrapper FILE: it runs the rest of the arguments as the
# engine, with xboard's standard input, and appends the engine's exit status
# to EXITS. xboard sends SIGTERM after "quit" (it assumes the default
# features, among them sigterm=1); the wrapper passes it on, and an engine
# that ends on it has ended normally (143). xboard notices an engine that
# died only when it next writes to it and scores such a game as lost on
# time, so the recorded status tells a crash from a forfeit.
#
# With XB_RSS_FILE set, the wrapper also samples, every XB_RSS_PERIOD seconds
# (default 1), the resident memory of the engine process: the process whose
# working directory is the wrapper's and whose program name (the first word
# of its command line) ends in XB_RSS_MATCH (default: the first argument's
# file name; under wine the Windows program's own process has the program's
# Windows path there). It appends lines
# "seconds games kB" to XB_RSS_FILE, where games is the number of games in
# XB_RSS_PGN so far (the game in progress is that number plus one).
#   xb_write_wrapper FILE EXITS COMMAND [ARGUMENTS...]
xb_write_wrapper() {
  local file=$1 exits=$2
  shift 2
  local command="" word
  for word in "$@"; do command+=" $(printf '%q' "$word")"; done
  local match=${XB_RSS_MATCH:-$(basename "$1")}
  {
    echo '#!/usr/bin/env bash'
    echo "${command# } <&0 &"
    echo 'child=$!'
    echo "trap 'kill -TERM \$child 2>/dev/null' TERM"
    echo "trap '' INT"
    if [ -n "${XB_RSS_FILE:-}" ]; then
      cat <<EOF
(
  here=\$(pwd -P)
  pid=
  while kill -0 \$child 2>/dev/null; do
    if [ -z "\$pid" ] || [ ! -e /proc/\$pid ]; then
      pid=
      for dir in /proc/[0-9]*; do
        [ "\$(readlink "\$dir/cwd" 2>/dev/null)" = "\$here" ] || continue
        first=\$(tr '\0' '\n' 2>/dev/null <"\$dir/cmdline" | head -n 1)
        [ "\${first%$(printf '%q' "$match")}" != "\$first" ] || continue
        pid=\${dir#/proc/}
        break
      done
    fi
    if [ -n "\$pid" ]; then
      kb=\$(awk '/^VmRSS:/ { print \$2 }' /proc/\$pid/status 2>/dev/null)
      games=\$(grep -c '^\[Event ' $(printf '%q' "${XB_RSS_PGN:-/dev/null}") 2>/dev/null)
      [ -n "\$kb" ] && echo "\$(date +%s) \${games:-0} \$kb \$pid" >>$(printf '%q' "$XB_RSS_FILE")
    fi
    sleep ${XB_RSS_PERIOD:-1}
  done
) </dev/null >/dev/null 2>&1 &
EOF
    fi
    cat <<EOF
while :; do
  wait \$child
  status=\$?
  kill -0 \$child 2>/dev/null || break
done
echo "\$status" >>$(printf '%q' "$exits")
exit \$status
EOF
  } >"$file"
  chmod +x "$file"
}

# Prints one line per game of the PGN file: the result, the comment that
# stands right before it, and, after tabs, the game's White and Black tags:
#   RESULT {COMMENT}<tab>WHITE<tab>BLACK
# An engine's claim that xboard accepted (it tests claims) leaves no comment
# ("claim accepted"); xboard comments every ending of its own: mate and
# adjudications, but also forfeits, illegal moves and dead engines.
xb_endings() {
  awk '
    function finish() {
      if (!started) return
      text = moves
      sub(/[ \t]+$/, "", text)
      n = split(text, words, " ")
      result = words[n]
      sub(/[ \t]*[^ \t]+$/, "", text)
      comment = ""
      if (text ~ /}$/) {
        start = 0
        for (i = length(text); i > 0; i--) if (substr(text, i, 1) == "{") { start = i; break }
        comment = substr(text, start + 1, length(text) - start - 1)
        # The last move'"'"'s own score comment is no ending.
        if (comment ~ /^[-+]?[0-9.]+\/[0-9]+( [0-9.]+)?$/) comment = ""
      }
      if (comment == "") comment = "claim accepted"
      print result " {" comment "}\t" white "\t" black
      started = 0
    }
    /^\[Event / { finish(); started = 1; moves = ""; white = ""; black = ""; next }
    /^\[White "/ { white = $0; sub(/^\[White "/, "", white); sub(/"\]$/, "", white); next }
    /^\[Black "/ { black = $0; sub(/^\[Black "/, "", black); sub(/"\]$/, "", black); next }
    /^\[/ { next }
    { moves = moves " " $0 }
    END { finish() }
  ' "$1"
}

# The kind of an ending line of xb_endings (its result and comment): "fault"
# for a game that did not end by mate, stalemate, a draw or an adjudication
# (an illegal move, a time forfeit, a dead engine, a false claim, a
# resignation, no result), "proper" for one that did, "unexpected" otherwise.
xb_ending_kind() {
  case "$1" in
    *"on time"* | *"flag"* | *"llegal"* | *"xboard exit"* | *"exited"* | *"exits"* | *"crash"* | \
      *"chess program"* | \
      *"False"* | *"false"* | *"forfeit"* | *"Forfeit"* | *"disconnect"* | *"resign"* | "*"*)
      echo fault ;;
    *"mate"* | *"Stalemate"* | *"epetition"* | *"50"* | *"fifty"* | *"material"* | \
      *"djudicat"* | *"Draw"* | *"draw"* | *"claim accepted"*)
      echo proper ;;
    *) echo unexpected ;;
  esac
}
