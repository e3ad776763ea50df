# Sourced by the scripts that build libraries from Debian's source packages.
#
#   source_package_versions LIST_FILE
#
# Needs `sources` (the source package names), `sudo_cmd` and `updated` (1 once
# apt's lists were refreshed in this run). Sets `suite` and `version[name]`,
# the version of each package in the release's main suite; the security
# suite's sources are not always served. Without any deb-src entry, one for
# the main suite is written to LIST_FILE. Exits when a package has no source.
source_package_versions() {
  local list=$1 p v
  . /etc/os-release
  suite=${VERSION_CODENAME:-bookworm}
  if ! grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src" /etc/apt/sources.list; then
    echo "Adding a deb-src entry for $suite" >&2
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$suite" | "${sudo_cmd[@]}" tee "$list" > /dev/null
    "${sudo_cmd[@]}" apt-get update -qq < /dev/null
    updated=1
  fi
  declare -gA version
  for p in "${sources[@]}"; do
    v=$(dsc_version "$p")
    if [ -z "$v" ] && [ "$updated" = 0 ]; then
      "${sudo_cmd[@]}" apt-get update -qq < /dev/null
      updated=1
      v=$(dsc_version "$p")
    fi
    [ -n "$v" ] || { echo "No source package $p in $suite" >&2; exit 1; }
    version[$p]=$v
  done
}

dsc_version() {  # prints the version of the main suite's source package $1
  apt-get source --print-uris -qq "$1/$suite" 2>/dev/null | awk -v p="$1" \
    '$2 ~ "^" p "_.*\\.dsc$" { v = $2; sub("^" p "_", "", v); sub("\\.dsc$", "", v); print v; exit }'
}
