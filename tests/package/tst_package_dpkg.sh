#!/usr/bin/env bash
# The package through dpkg itself, as a plant's IT runs it for years: installed into a throwaway root
# (this machine's own system seen through an overlay, so nothing of it changes), the nightly command
# run as r20 under the service's own restrictions, an upgrade that changes a default while the site
# gave the archive a readers' group, then remove, purge and a reinstall.
#   tst_package_dpkg.sh <build folder> <source folder>
# Needs root (mounts, chroot); without it the test is skipped (status 77).
set -euo pipefail
build=$1 source=$2

if [ "${1:-}" != --dentro ]; then
  [ "$(id -u)" -eq 0 ] || { echo "pulado: montar a raiz de teste precisa do root"; exit 77; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
  # Every mount is made in a namespace of its own and goes with it; the folder is removed after.
  status=0
  unshare --mount --propagation private bash "$0" --dentro "$work" "$source" || status=$?
  exit $status
fi
work=$2 source=$3
failures=0
fail() { echo "FALHA: $*" >&2; failures=$((failures + 1)); }

deb=$(ls "$work"/out/r20_*.deb)
# The next version: the same package with one default changed (the workbook every night).
dpkg-deb -R "$deb" "$work/nova"
sed -i 's/^Version: .*/Version: 0.1.1/' "$work/nova/DEBIAN/control"
sed -i 's/^PLANILHA=0$/PLANILHA=1/' "$work/nova/usr/share/r20/exportacao-noturna.conf"
grep -qx 'PLANILHA=1' "$work/nova/usr/share/r20/exportacao-noturna.conf" || fail "o padrão PLANILHA=0 não está no pacote"
dpkg-deb -b --root-owner-group "$work/nova" "$work/r20_0.1.1_amd64.deb" >/dev/null

# The root: this system read through an overlay whose changes go to a tmpfs.
mkdir -p "$work/camadas" "$work/raiz"
mount -t tmpfs tmpfs "$work/camadas"
mkdir -p "$work/camadas/alto" "$work/camadas/trabalho"
if ! mount -t overlay overlay -o "lowerdir=/,upperdir=$work/camadas/alto,workdir=$work/camadas/trabalho" "$work/raiz" 2>"$work/overlay.err"; then
  echo "pulado: sem overlay neste sistema: $(cat "$work/overlay.err")"
  exit 77
fi
r=$work/raiz
mount -t proc proc "$r/proc"
mount --bind /dev "$r/dev"
mount --bind /sys "$r/sys"
mount -t tmpfs tmpfs "$r/tmp"
mount -t tmpfs tmpfs "$r/run"
cp "$deb" "$work/r20_0.1.1_amd64.deb" "$r/tmp/"
na_raiz() { chroot "$r" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@" </dev/null; }
# Nothing of an earlier trial of the package on this machine.
na_raiz dpkg --purge r20 >/dev/null 2>&1 || true
rm -rf "$r/var/lib/r20" "$r/etc/r20"

servico=usr/lib/systemd/system/r20-exportacao-noturna.service
timer=r20-exportacao-noturna.timer
dia=$r/var/lib/r20/arquivo/r20-2024-03-05
link=$r/etc/systemd/system/timers.target.wants/$timer
modo() { na_raiz stat -c '%U:%G %a' "$1"; }

# The first install: the user, the archive folder, the site's settings made once.
na_raiz dpkg -i "/tmp/$(basename "$deb")" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "a instalação falhou"; }
na_raiz getent passwd r20 >/dev/null || fail "a instalação não criou o usuário r20"
[ "$(modo /var/lib/r20/arquivo)" = "r20:r20 750" ] || fail "a pasta do arquivo é $(modo /var/lib/r20/arquivo)"
[ "$(modo /etc/r20/exportacao-noturna.conf)" = "root:r20 640" ] || fail "a configuração é $(modo /etc/r20/exportacao-noturna.conf)"
[ "$(na_raiz systemctl is-enabled "$timer" 2>&1)" = disabled ] || fail "o timer não vem desativado: $(na_raiz systemctl is-enabled "$timer" 2>&1)"

# The site's choices: a readers' group on the archive (new files take it), /var/lib/r20 by
# dpkg-statoverride, its own settings and connection text, and the timer enabled.
na_raiz groupadd --system qualidade
na_raiz chgrp qualidade /var/lib/r20/arquivo
na_raiz chmod 2750 /var/lib/r20/arquivo
na_raiz dpkg-statoverride --add r20 qualidade 0710 /var/lib/r20
na_raiz r20-sampledb --out /var/lib/r20/erp --days 1 --until 2024-03-05 --orders-per-day 2 --lots-per-order 30 \
  --weighings-per-order 10 >"$work/sampledb.log" 2>&1 || { cat "$work/sampledb.log"; fail "r20-sampledb na raiz falhou"; }
na_raiz chown -R r20:r20 /var/lib/r20/erp
sed "s|^SERVER NAME=.*|SERVER NAME=/var/lib/r20/erp|" "$r/usr/share/r20/demo-connection" >"$r/etc/r20/conexao.txt"
na_raiz chown r20:r20 /etc/r20/conexao.txt
chmod 600 "$r/etc/r20/conexao.txt"
echo 'cbDianteiro=1' >>"$r/etc/r20/exportacao-noturna.conf"
config_do_local=$(md5sum <"$r/etc/r20/exportacao-noturna.conf")
na_raiz systemctl enable "$timer" >/dev/null 2>&1 || fail "systemctl enable falhou"
[ -L "$link" ] || fail "systemctl enable não criou $link"

# The nightly command as the service runs it: user r20 with no privileges to gain, the system read-only
# but the unit's ReadWritePaths=, its own /tmp, no home folders, only the harmless devices, its own
# processes only, no memory both writable and executable (where the kernel offers it), the unit's
# umask and environment.
escrita=$(sed -n 's/^ReadWritePaths=//p' "$r/$servico")
mascara=$(sed -n 's/^UMask=//p' "$r/$servico")
ambiente=$(sed -n 's/^Environment=//p' "$r/$servico")
[ -n "$escrita" ] && [ -n "$mascara" ] || fail "o serviço não diz onde grava (ReadWritePaths=) ou a sua máscara (UMask=)"
confinado() {  # confinado <command...>: standard output and error in $work/confinado.out
  unshare --mount --propagation private --pid --fork --ipc --uts bash -s -- "$r" "$escrita" "$mascara" "$ambiente" "$@" \
    >"$work/confinado.out" 2>&1 <<'CONFINA'
set -e
r=$1 escrita=$2 mascara=$3 ambiente=$4
shift 4
mount --bind "$r$escrita" "$r$escrita"
for d in tmp var/tmp; do mount -t tmpfs -o mode=1777 tmpfs "$r/$d"; done
for d in home root run/user; do [ -d "$r/$d" ] && mount -t tmpfs -o ro,mode=0755 tmpfs "$r/$d"; done
mount -t proc -o hidepid=invisible,subset=pid proc "$r/proc"
mount -t tmpfs -o mode=0755 tmpfs "$r/dev"
for d in null zero full random urandom tty; do touch "$r/dev/$d"; mount --bind "/dev/$d" "$r/dev/$d"; done
mkdir "$r/dev/shm" && mount -t tmpfs -o mode=1777 tmpfs "$r/dev/shm"
mount -o remount,bind,ro "$r/dev"
mount -o remount,bind,ro "$r/sys"
mount -o remount,bind,ro "$r"
exec chroot "$r" setpriv --reuid=r20 --regid=r20 --init-groups --no-new-privs --inh-caps=-all --bounding-set=-all \
  env -i PATH=/usr/bin:/bin HOME=/var/lib/r20 "$ambiente" ASAN_OPTIONS=detect_leaks=0 \
  sh -c 'umask "$1"; shift; exec python3 -c "
import ctypes, os, sys
# PR_SET_MDWE, PR_MDWE_REFUSE_EXEC_GAIN: what MemoryDenyWriteExecute= asks of the kernel.
if ctypes.CDLL(None, use_errno=True).prctl(65, 1, 0, 0, 0) != 0:
    print(\"sem PR_SET_MDWE neste núcleo: memória gravável e executável não recusada\", file=sys.stderr)
os.execvp(sys.argv[1], sys.argv[1:])" "$@"' sh "$mascara" "$@"
CONFINA
}
if confinado r20-exportacao-noturna --data 05/03/2024; then
  [ -s "$dia.pdf" ] && [ -s "$dia.sha256" ] || fail "a noite confinada não gravou o PDF e o manifesto"
  echo "noite confinada: $(tr '\n' ' ' <"$work/confinado.out")"
  [ ! -e "$dia.xlsx" ] || fail "a planilha foi gravada com o padrão PLANILHA=0"
  [ "$(modo /var/lib/r20/arquivo/r20-2024-03-05.pdf)" = "r20:qualidade 640" ] \
    || fail "o PDF é $(modo /var/lib/r20/arquivo/r20-2024-03-05.pdf)"
  na_raiz r20-confere-arquivo >"$work/confere.out" || fail "o arquivo da noite confinada não confere: $(cat "$work/confere.out")"
else
  fail "a noite confinada falhou: $(cat "$work/confinado.out")"
fi
# Anywhere else the confined command cannot write, and says so.
printf 'PASTA=/var/lib/r20\n' >"$r/etc/r20/outra-pasta.conf"
chmod 644 "$r/etc/r20/outra-pasta.conf"
if confinado r20-exportacao-noturna --config /etc/r20/outra-pasta.conf --data 05/03/2024; then
  fail "a noite confinada gravou fora de $escrita"
fi
grep -q 'a pasta /var/lib/r20 não existe ou não pode ser gravada' "$work/confinado.out" \
  || fail "sem motivo para não gravar fora de $escrita: $(cat "$work/confinado.out")"
rm "$r/etc/r20/outra-pasta.conf"

# The upgrade: unattended (no terminal, nothing forced), the site's choices kept, the new default used.
na_raiz dpkg -i /tmp/r20_0.1.1_amd64.deb >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "a atualização falhou"; }
[ "$(na_raiz dpkg-query -W -f='${Status} ${Version}' r20)" = "install ok installed 0.1.1" ] \
  || fail "depois da atualização: $(na_raiz dpkg-query -W -f='${Status} ${Version}' r20)"
[ "$(modo /var/lib/r20/arquivo)" = "r20:qualidade 2750" ] || fail "a atualização mudou a pasta do arquivo: $(modo /var/lib/r20/arquivo)"
[ "$(modo /var/lib/r20)" = "r20:qualidade 710" ] || fail "a atualização não seguiu dpkg-statoverride: $(modo /var/lib/r20)"
[ "$(md5sum <"$r/etc/r20/exportacao-noturna.conf")" = "$config_do_local" ] || fail "a atualização mudou a configuração do local"
[ -L "$link" ] || fail "a atualização desativou o timer"
if confinado r20-exportacao-noturna --data 05/03/2024; then
  [ -s "$dia.xlsx" ] || fail "o novo padrão PLANILHA=1 não valeu: $(cat "$work/confinado.out")"
  grep -q 'já existe' "$work/confinado.out" || fail "o PDF do dia não foi mantido: $(cat "$work/confinado.out")"
  na_raiz r20-confere-arquivo >"$work/confere.out" || fail "o arquivo não confere depois da atualização: $(cat "$work/confere.out")"
else
  fail "a noite depois da atualização falhou: $(cat "$work/confinado.out")"
fi

# Remove, then purge: the links, the settings and the password go; the archive stays, and is named.
na_raiz dpkg -r r20 >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "a remoção falhou"; }
[ ! -e "$r/usr/bin/r20-host" ] || fail "a remoção deixou r20-host"
na_raiz dpkg -P r20 >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "a remoção completa falhou"; }
[ ! -e "$link" ] && [ ! -L "$link" ] || fail "a remoção completa deixou $link"
for f in /etc/r20/exportacao-noturna.conf /etc/r20/conexao.txt /etc/r20; do
  [ ! -e "$r$f" ] || fail "a remoção completa deixou $f"
done
[ -s "$dia.pdf" ] && [ -s "$dia.xlsx" ] && [ -s "$dia.sha256" ] || fail "a remoção completa levou o arquivo dos relatórios"
grep -q '/var/lib/r20/arquivo' "$work/dpkg.log" || fail "a remoção completa não disse onde ficou o arquivo: $(cat "$work/dpkg.log")"

# Installed again: disabled, as a first install.
na_raiz dpkg -i /tmp/r20_0.1.1_amd64.deb >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "a reinstalação falhou"; }
[ "$(na_raiz systemctl is-enabled "$timer" 2>&1)" = disabled ] \
  || fail "depois de ativar, remover, apagar e reinstalar, o timer está $(na_raiz systemctl is-enabled "$timer" 2>&1)"
[ "$(modo /var/lib/r20/arquivo)" = "r20:qualidade 2750" ] || fail "a reinstalação mudou a pasta do arquivo: $(modo /var/lib/r20/arquivo)"

[ "$failures" -eq 0 ] || { echo "$failures falha(s)" >&2; exit 1; }
echo "pacote pelo dpkg: tudo certo"
