# Sourced by the checks: our own sources among the given extensions, tracked by git, without
# the generated ones listed in scripts/generated-sources
own_sources() {
  local patterns=() ext
  for ext in "$@"; do patterns+=("*.$ext"); done
  git ls-files -- "${patterns[@]}" | grep -vxF -f <(grep -v '^#' scripts/generated-sources) || true
}
