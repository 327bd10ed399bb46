# shellcheck shell=bash
# Sourced by the packaging checks.

# The programs that the package installs, each with a manual page and a
# completion.
# shellcheck disable=SC2034 # read by the scripts that source this one
packaged_programs=(globetile globetile-convert globetile-cut)

# Prints the options that PROGRAM's --help lists, one a line, sorted: those
# named at the start of an option line, which both our tools and Qt indent by
# two spaces ("  -o DIR  ..." gives -o, "  -h, --help  ..." gives -h and
# --help).
help_options() {
  QT_QPA_PLATFORM=offscreen "$1" --help |
    sed -n 's/^  \(-[^ ,]*\(, -[^ ,]*\)*\).*/\1/p' | sed 's/, /\n/g' | sort -u
}
