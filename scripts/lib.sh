# Shared by the project's scripts: package installation and the build.
# Sourced, not run.

LOKRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The build preset (CMakePresets.json): every script builds dev in build/ (strict
# warnings as errors), so that run-demo, the tests and the benchmarks share one
# build tree; LOKRA_PRESET=asan or tsan builds the sanitizer trees build-<preset>/.
LOKRA_PRESET="${LOKRA_PRESET:-dev}"
if [ "$LOKRA_PRESET" = dev ]; then
  LOKRA_BUILD="${LOKRA_BUILD:-$LOKRA_ROOT/build}"
else
  LOKRA_BUILD="${LOKRA_BUILD:-$LOKRA_ROOT/build-$LOKRA_PRESET}"
fi

LOKRA_PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-httpserver-dev qt6-websockets-dev libxkbcommon-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
  unixodbc unixodbc-dev odbc-postgresql libpq-dev
  postgresql postgresql-contrib
  libxlsxwriter-dev qtkeychain-qt6-dev libpam0g-dev libcrypt-dev fonts-liberation2
  libgtest-dev libgmock-dev libbenchmark-dev unzip poppler-utils
  python3 python3-openpyxl
  xvfb xauth
  dbus-daemon
  openssl libssl-dev
  scdoc dpkg-dev lintian desktop-file-utils appstream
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

# ccache settings of every build: its default, per-user folder so that fresh
# clones on one machine share it; paths below the work tree are hashed relative
# to it, so another clone or work tree of the same sources hits the same entries.
lokra_ccache_env() {
  export CCACHE_BASEDIR="$LOKRA_ROOT" CCACHE_NOHASHDIR=true
}

# Configures (again) when the tree is new or was configured with other settings
# than the preset's, for instance by an older script without strict warnings.
lokra_configure() {
  local cache="$LOKRA_BUILD/CMakeCache.txt"
  if [ ! -f "$LOKRA_BUILD/build.ninja" ] || ! grep -q '^LOKRA_STRICT_WARNINGS:BOOL=ON$' "$cache" 2>/dev/null; then
    cmake -S "$LOKRA_ROOT" --preset "$LOKRA_PRESET" -B "$LOKRA_BUILD"
  fi
}

# What scripts/run-demo runs: the program, the database tool and the simulators and gateway beside it.
LOKRA_DEMO_TARGETS=(lokraadmin lokra-db lokra-mobile-sim lokra-dist-sim lokra-db-gateway)

# lokra_build [TARGET...]: builds the targets (default: everything).
lokra_build() {
  lokra_ccache_env
  lokra_configure
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$LOKRA_BUILD" -j "$(nproc)" "${targets[@]}"
}

# lokra_start_server NAME PORTFILE LOG COMMAND...: starts a server of ours that
# prints its port as its first line, in the background; sets STARTED_PID and
# STARTED_PORT, or exits with the server's log when it did not start.
lokra_start_server() {
  local name="$1" portfile="$2" log="$3"
  shift 3
  "$@" >"$portfile" 2>"$log" &
  STARTED_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$portfile" ] && break
    if ! kill -0 "$STARTED_PID" 2>/dev/null; then
      echo "$name did not start:" >&2
      cat "$log" >&2
      exit 1
    fi
    sleep 0.1
  done
  STARTED_PORT="$(head -n1 "$portfile")"
}
