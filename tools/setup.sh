# Installs the Debian packages the game (and, with "test", its tests; with
# "web", the web build) needs. Sourced by ./play and ./test; skips what is
# already installed.

mr_packages_play=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libx11-dev libepoxy-dev libbullet-dev libbox2d-dev libstb-dev
  nlohmann-json3-dev libspdlog-dev libopenal-dev fonts-dejavu-core libgl1-mesa-dri
)
mr_packages_test=(
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
)
# The web build: the WebAssembly toolchain, dpkg-dev for apt-get source
# (Bullet and Box2D are built from Debian's source packages), librsvg2-bin's
# rsvg-convert, which draws the icons, and fonttools (pyftsubset) to cut the
# fonts down to the characters the game draws.
mr_packages_web=(emscripten binaryen dpkg-dev librsvg2-bin fonttools)
# The browser tests: real browsers (Chromium; WebKit, the engine of every iOS
# browser, as MiniBrowser under WebKitWebDriver), and node/npm for puppeteer-core.
mr_packages_browser=(chromium webkit2gtk-driver)

mr_install_packages() {
  local wanted=("${mr_packages_play[@]}")
  local what
  for what in "$@"; do
    case "$what" in
      test) wanted+=("${mr_packages_test[@]}" "${mr_packages_web[@]}" "${mr_packages_browser[@]}") ;;
      web) wanted+=("${mr_packages_web[@]}") ;;
    esac
  done
  # node and npm may come from elsewhere than Debian; only their commands count.
  case " $* " in
    *" test "*)
      command -v node >/dev/null || wanted+=(nodejs)
      command -v npm >/dev/null || wanted+=(npm)
      ;;
  esac
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$p")
    fi
  done
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  local updated=""
  case " $* " in
    *" test "* | *" web "*)
      if ! mr_has_deb_src; then
        mr_add_deb_src $sudo
        updated=1
      fi
      ;;
  esac
  if [ ${#missing[@]} -eq 0 ]; then
    [ -z "$updated" ] || $sudo apt-get update -qq
    return 0
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt-get source needs a deb-src entry for the suite the machine runs.
mr_has_deb_src() {
  grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

mr_add_deb_src() {
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "Adding a deb-src entry for $suite (apt-get source)"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" | ${1:-} tee /etc/apt/sources.list.d/morph-runner-src.sources >/dev/null
}
