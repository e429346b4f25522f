# Sourced by the benchmark scripts: stops a script at once, with a clear message, when a program
# it runs is missing. The messages start with the script's own name.

# require_built FILE...: executables of the project's build.
require_built() {
  local tool
  for tool in "$@"; do
    if [ ! -x "$tool" ]; then
      echo "$(basename "$0" .sh): $tool is missing; build the project first" >&2
      exit 1
    fi
  done
}

# require_installed COMMAND...: programs that scripts/setup.sh installs.
require_installed() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$(basename "$0" .sh): $tool is not installed; run scripts/setup.sh" >&2
      exit 1
    fi
  done
}
