#!/usr/bin/env bash
# Regenerates every file of assets/ and the previews in tools/assets/previews/
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"

# Debian's own python3 sees the packages apt installs; another one earlier on PATH does not
python=/usr/bin/python3

missing=()
need() {
    local check="$1" package="$2"
    if ! eval "$check" >/dev/null 2>&1; then
        missing+=("$package")
    fi
}
need "test -x $python" python3
need "$python -c 'import PIL'" python3-pil
need "$python -c 'import numpy'" python3-numpy
need "command -v sox" sox
need "command -v lame" lame
need "command -v festival" festival
need "test -d /usr/share/festival/voices/us/cmu_us_slt_arctic_hts" festvox-us-slt-hts
need "test -f /usr/share/fonts/truetype/eurofurence/eurof75.ttf" fonts-eurofurence
need "test -f /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf" fonts-liberation2
need "$python -c 'import scipy'" python3-scipy
need "command -v rsvg-convert" librsvg2-bin
need "command -v optipng" optipng
if [ ${#missing[@]} -gt 0 ]; then
    echo "generate.sh: missing Debian packages: ${missing[*]}" >&2
    echo "install them with: apt-get install ${missing[*]}" >&2
    exit 1
fi
# The word objects' vector art: an npm data package, kept out of the repo
if [ ! -f "$here/node_modules/@twemoji/svg/1f34e.svg" ]; then
    echo "generate.sh: missing the npm package @twemoji/svg 15.0.0 (CC-BY 4.0 graphics)" >&2
    echo "install it with: npm install --no-save --prefix tools/assets @twemoji/svg@15.0.0" >&2
    exit 1
fi

cd "$here"
exec "$python" -m abcassets "$repo/assets" "$here/previews" "$@"
