# Shared by the project's scripts: package installation and the build.
# Sourced, not run.

LOKRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The build preset (CMakePresets.json): dev builds in build/, the others in build-<preset>/.
LOKRA_PRESET="${LOKRA_PRESET:-dev}"
if [ "$LOKRA_PRESET" = dev ]; then
  LOKRA_BUILD="${LOKRA_BUILD:-$LOKRA_ROOT/build}"
else
  LOKRA_BUILD="${LOKRA_BUILD:-$LOKRA_ROOT/build-$LOKRA_PRESET}"
fi

LOKRA_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-httpserver-dev qt6-websockets-dev libxkbcommon-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  unixodbc unixodbc-dev odbc-postgresql libpq-dev
  postgresql postgresql-contrib
  libxlsxwriter-dev qtkeychain-qt6-dev libpam0g-dev libcrypt-dev fonts-liberation2
  libgtest-dev libgmock-dev libbenchmark-dev unzip poppler-utils
  xvfb xauth
  dbus-daemon
  openssl
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs what is missing; a no-op on a prepared machine.
lokra_install_packages() {
  local missing=()
  for p in "${LOKRA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

lokra_build() {
  local jobs
  jobs="$(nproc)"
  # ccache keeps its default, per-user folder so that fresh clones on one machine share it;
  # paths below the work tree are hashed relative to it, so another clone or work tree
  # of the same sources hits the same entries.
  export CCACHE_BASEDIR="$LOKRA_ROOT" CCACHE_NOHASHDIR=true
  if [ ! -f "$LOKRA_BUILD/build.ninja" ]; then
    cmake -S "$LOKRA_ROOT" --preset "$LOKRA_PRESET" -B "$LOKRA_BUILD"
  fi
  cmake --build "$LOKRA_BUILD" -j "$jobs"
}
