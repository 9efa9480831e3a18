# Installs the Debian packages the game (and, with "test", its tests) needs.
# Sourced by ./play and ./test; skips what is already installed.

mr_packages_play=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libx11-dev libepoxy-dev libbullet-dev libbox2d-dev libstb-dev
  nlohmann-json3-dev libspdlog-dev libopenal-dev fonts-dejavu-core libgl1-mesa-dri
)
mr_packages_test=(
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
)

mr_install_packages() {
  local wanted=("${mr_packages_play[@]}")
  if [ "${1:-}" = "test" ]; then wanted+=("${mr_packages_test[@]}"); fi
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
