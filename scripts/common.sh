# shellcheck shell=bash
# Shared by test.sh and play.sh: the Debian packages the game needs, their installation, and
# the configure/build steps. Source it; it defines functions and changes nothing by itself.

WILDTOWN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Everything the game, its tests and its benchmarks need on Debian 12. The one list.
WILDTOWN_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache lld
    libsdl2-dev libepoxy-dev libglm-dev libsqlite3-dev nlohmann-json3-dev libpugixml-dev libstb-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libbullet-dev librecast-dev
    fonts-wqy-microhei
    libegl-dev libgl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
    xvfb xauth
)

wt_say() { printf '==> %s\n' "$*"; }

# Prints the packages of WILDTOWN_PACKAGES that are not installed, one per line.
wt_missing_packages() {
    local pkg status
    for pkg in "${WILDTOWN_PACKAGES[@]}"; do
        status="$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)"
        if [[ "$status" != "installed" ]]; then
            printf '%s\n' "$pkg"
        fi
    done
}

# Installs what is missing when run as root; otherwise prints the command to run and fails.
wt_ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        wt_say "dpkg-query not found: not a Debian system; assuming the build dependencies are installed"
        return 0
    fi
    local missing=()
    mapfile -t missing < <(wt_missing_packages)
    if ((${#missing[@]} == 0)); then
        wt_say "all ${#WILDTOWN_PACKAGES[@]} needed packages are installed"
        return 0
    fi
    wt_say "missing packages: ${missing[*]}"
    if [[ "$(id -u)" -ne 0 ]]; then
        echo "Install them first (as root):" >&2
        echo "sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        return 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    mapfile -t missing < <(wt_missing_packages)
    if ((${#missing[@]} != 0)); then
        echo "still missing after apt-get install: ${missing[*]}" >&2
        return 1
    fi
}

# wt_configure BUILD_DIR [cmake options...]
wt_configure() {
    local dir="$1"
    shift
    cmake -S "$WILDTOWN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# wt_build BUILD_DIR [targets...]
wt_build() {
    local dir="$1"
    shift
    local args=()
    if (($# > 0)); then
        args=(--target "$@")
    fi
    cmake --build "$dir" --parallel "$(nproc)" "${args[@]}"
}
