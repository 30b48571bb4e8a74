#!/usr/bin/env bash
# check-packages.sh: makes the Debian packages from the build tree and checks
# them as Debian would: lintian finds no error; each package unpacks into a
# temporary root whose programs answer --version and --help; the desktop
# entry and the AppStream data validate; the files a package must carry are
# there, with the modes the maintainer scripts rely on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$root/scripts/package" --built "$work/debs" >/dev/null
for package in lokraadmin lokra-tools lokra-db-gateway; do
  deb=$(ls "$work"/debs/${package}_*.deb 2>/dev/null | head -1)
  if [ -z "$deb" ]; then
    fail "no package $package"
    continue
  fi
  dpkg-deb -x "$deb" "$work/root"
  depends=$(dpkg-deb -f "$deb" Depends)
  # shlibdeps: the Qt libraries the programs link are named.
  case "$depends" in *libqt6core6*) ;; *) fail "$package: Depends without the Qt libraries: $depends" ;; esac
done

# lintian: errors fail, the rest is shown.
lintian --no-tag-display-limit "$work"/debs/*.deb >"$work/lintian.txt" 2>&1 || true
if grep -E '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi
grep -E '^W: ' "$work/lintian.txt" || true

# The programs of the unpacked packages start.
for program in usr/bin/lokraadmin usr/bin/lokra-db usr/bin/lokra-report usr/bin/lokra-review usr/sbin/lokra-db-gateway; do
  for option in --version --help; do
    if ! output=$(QT_QPA_PLATFORM=offscreen "$work/root/$program" $option 2>&1) || [ -z "$output" ]; then
      fail "$program $option: $output"
    fi
  done
  QT_QPA_PLATFORM=offscreen "$work/root/$program" --version 2>&1 | grep -qE '[0-9]+\.[0-9]+\.[0-9]+' ||
    fail "$program --version names no version"
done

desktop-file-validate "$work/root/usr/share/applications/se.zel.LokraAdmin.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$work/root/usr/share/metainfo/se.zel.LokraAdmin.metainfo.xml" ||
  fail "AppStream data"

for file in usr/share/icons/hicolor/scalable/apps/lokraadmin.svg usr/share/man/man1/lokraadmin.1.gz \
            usr/share/man/man1/lokra-db.1.gz usr/share/man/man1/lokra-report.1.gz \
            usr/share/man/man8/lokra-db-gateway.8.gz lib/systemd/system/lokra-db-gateway.service \
            etc/lokra/lokra-db-gateway.conf etc/lokra/penform.conf \
            usr/share/doc/lokra-tools/examples/lokra-report.service usr/share/doc/lokra-tools/examples/lokra-report.timer; do
  [ -s "$work/root/$file" ] || fail "missing $file"
done
# The maintainer scripts give the configurations their accounts and modes.
dpkg-deb -e "$work"/debs/lokra-db-gateway_*.deb "$work/gateway-control"
grep -q 'chmod 0600 /etc/lokra/lokra-db-gateway.conf' "$work/gateway-control/postinst" || fail "gateway postinst"
grep -qx 'User=lokra-gateway' "$work/root/lib/systemd/system/lokra-db-gateway.service" || fail "gateway unit's user"

if [ $failures -gt 0 ]; then
  echo "$failures checks of the packages failed" >&2
  exit 1
fi
echo "packages: $(ls "$work"/debs/*.deb | xargs -n1 basename | tr '\n' ' ')checked"
