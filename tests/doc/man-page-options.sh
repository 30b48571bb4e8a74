#!/usr/bin/env bash
# man-page-options.sh PAGE.scd PROGRAM [SUBCOMMAND...]
# The options a manual page describes are the options the program's --help
# names (and each subcommand's: PROGRAM SUBCOMMAND --help), no more, no less.
set -euo pipefail
page="$1" program="$2"
shift 2

# In the page: the option items of its OPTIONS section, "*--name*" or "*/Name*".
page_options() {
  sed -n '/^# OPTIONS/,/^# /p' "$page" | grep -E '^\*(-|/)' |
    grep -oE '\*(--?[a-zA-Z][a-zA-Z-]*|/[A-Za-z]+)\*' | tr -d '*'
}

# In the help: "--name" and "-x" wherever they stand, "/Name" where a line begins.
help_options() {
  {
    "$program" --help
    for sub in "$@"; do "$program" "$sub" --help; done
  } | grep -oE '(^|[[:space:][|])(--[a-z][a-z-]*|-[a-z]\b)|^[[:space:]]+/[A-Za-z]+' | tr -d ' \t[|'
}

documented=$(page_options | sort -u)
offered=$(QT_QPA_PLATFORM=offscreen help_options "$@" | sort -u)
if [ -z "$offered" ]; then
  echo "$program --help names no option" >&2
  exit 1
fi
if [ "$documented" != "$offered" ]; then
  echo "The options of $page and of $program --help differ (< page, > help):" >&2
  diff <(echo "$documented") <(echo "$offered") >&2 || true
  exit 1
fi
echo "$(basename "$page"): $(echo "$offered" | wc -l) options agree with --help"
