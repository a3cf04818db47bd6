# Sourced by the run, test and bench scripts: installs the Debian packages the build needs
# when any is missing (`qd_install_deps valgrind` adds packages of the caller's own).
QD_PACKAGES="build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
 googletest libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
 zlib1g-dev libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev libjpeg62-turbo-dev
 libgif-dev fonts-wqy-zenhei python3 xvfb xauth"

qd_install_deps() {
    local missing=()
    for p in $QD_PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
