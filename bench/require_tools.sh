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

# fetch_photographs WORK: downloads Debian's scikit-image package into WORK (apt-get download, not
# installed), unpacks it there and sets `pictures` to its photographs and the project's sample,
# the set every picture benchmark measures.
fetch_photographs() {
  local work=$1 data
  (cd "$work" && apt-get download python3-skimage >/dev/null 2>&1) || {
    echo "$(basename "$0" .sh): cannot download the python3-skimage package" >&2
    exit 1
  }
  dpkg -x "$work"/python3-skimage_*.deb "$work/skimage"
  data=$work/skimage/usr/lib/python3/dist-packages/skimage/data
  # The three pictures the quality goal names first, then other photographs, then ours (the
  # caller reads `pictures`).
  # shellcheck disable=SC2034
  pictures=("$data/hubble_deep_field.jpg" "$data/ihc.png" "$data/retina.jpg"
            "$data/astronaut.png" "$data/chelsea.png" "$data/coffee.png" "$data/rocket.jpg"
            "$data/motorcycle_left.png" "$root/samples/sample.bmp")
}

# fetch_fresh_photographs WORK: photographs that no setting was tuned on, from Debian's
# scikit-learn and matplotlib data packages (downloaded and unpacked into WORK, not installed);
# sets `pictures` to them.
fetch_fresh_photographs() {
  local work=$1 package
  for package in python3-sklearn python-matplotlib-data; do
    (cd "$work" && apt-get download "$package" >/dev/null 2>&1) || {
      echo "$(basename "$0" .sh): cannot download the $package package" >&2
      exit 1
    }
    dpkg -x "$work/${package}"_*.deb "$work/fresh"
  done
  # shellcheck disable=SC2034
  pictures=("$work/fresh/usr/lib/python3/dist-packages/sklearn/datasets/images/china.jpg"
            "$work/fresh/usr/lib/python3/dist-packages/sklearn/datasets/images/flower.jpg"
            "$work/fresh/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg")
}
