#!/usr/bin/env bash
# The browser version: installs what is missing (Debian packages by name; the test tools from
# tests/web/package-lock.json), builds into build-web/ and serves build-web/site on port 8080.
#
#   bash scripts/web.sh               build, then serve on http://localhost:8080 (and on this
#                                     machine's addresses, for a phone on the same network)
#   bash scripts/web.sh --port 9000   the same on another port
#   bash scripts/web.sh --build-only  build and stop
#   bash scripts/web.sh --tests       also install what the browser tests need (Chromium and
#                                     playwright-core); with --build-only, as the test command does
#
# When the toolchain cannot be installed on this machine (no package source), --tests writes
# the reason to build-web/UNAVAILABLE, and the browser tests report themselves skipped with it.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
serve=1
tests=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --tests) tests=1 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: bash scripts/web.sh [--build-only] [--tests] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

out=build-web
mkdir -p "$out"
rm -f "$out/UNAVAILABLE"

packages=(emscripten cmake ninja-build nlohmann-json3-dev libfmt-dev libcli11-dev)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
if [ "$tests" -eq 1 ]; then packages+=(chromium fonts-noto-cjk); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

unavailable() {
  if [ "$tests" -eq 1 ] && [ "$serve" -eq 0 ]; then
    echo "$1" > "$out/UNAVAILABLE"
    echo "web.sh: $1 (the browser tests will report themselves skipped)" >&2
    exit 0
  fi
  echo "web.sh: $1" >&2
  exit 1
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || unavailable "need root or sudo to install ${missing[*]}"
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    unavailable "could not install ${missing[*]} from the package sources"
fi

# Debian's Emscripten finds its JavaScript tools through NODE_PATH; it keeps the system
# libraries it builds on first use in its cache, which only root may write: others get their own.
export NODE_PATH=/usr/share/nodejs
if [ ! -w /usr/share/emscripten/cache ]; then export EM_CACHE="$PWD/$out/emcache"; fi

if [ "$tests" -eq 1 ]; then
  # The test driver, at the version the lock file pins.
  mkdir -p "$out/npm"
  if ! cmp -s tests/web/package-lock.json "$out/npm/package-lock.json" ||
     [ ! -d "$out/npm/node_modules/playwright-core" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$out/npm/"
    (cd "$out/npm" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j "$jobs"
echo "web.sh: the site is in $out/site"

if [ "$serve" -eq 1 ]; then
  echo "Open http://localhost:$port/ here; on a phone on the same network, one of:"
  for a in $(hostname -I 2>/dev/null); do
    case "$a" in *:*) ;; *) echo "  http://$a:$port/" ;; esac
  done
  echo "(Browsers keep the game for offline play only from localhost or https; over the"
  echo " network it plays, but is not kept.)"
  exec node scripts/serve.mjs "$out/site" "$port" 0.0.0.0
fi
