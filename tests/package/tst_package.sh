#!/usr/bin/env bash
# The Debian package as a plant installs it: built from this build tree, unpacked into a temporary
# root (dpkg-deb -x), and used from there: the files it must hold, r20-host --help, a sample ERP made
# by its r20-sampledb, a headless export, the nightly command (a day written, never overwritten, its
# failures), its systemd units checked, and the report archive's file type.
#   tst_package.sh <build folder> <source folder>
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FALHA: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/r20_*.deb)
root=$work/root
dpkg-deb -x "$deb" "$root"
echo "pacote: $(basename "$deb"), depende de: $(dpkg-deb --field "$deb" Depends)"

# What a plant needs, where Debian puts it.
lib=$(ls "$root"/usr/lib/*/libr20.so.0 2>/dev/null || true)
[ -n "$lib" ] || fail "libr20.so.0 não está em /usr/lib/<arquitetura>"
# (grep reads to the end in pipes: with pipefail, grep -q's early exit would fail the writer.)
[ -n "$lib" ] && { objdump -p "$lib" | grep 'SONAME *libr20.so.0$' >/dev/null || fail "SONAME de libr20 não é libr20.so.0"; }
for f in usr/bin/r20-host usr/bin/r20-sampledb usr/bin/r20-exportacao-noturna usr/include/r20.h \
         usr/share/doc/r20/README.md usr/share/doc/r20/copyright usr/share/doc/r20/changelog.gz \
         usr/share/man/man1/r20-host.1.gz usr/share/man/man1/r20-sampledb.1.gz \
         usr/share/man/man1/r20-exportacao-noturna.1.gz etc/r20/exportacao-noturna.conf \
         usr/lib/systemd/system/r20-exportacao-noturna.service usr/lib/systemd/system/r20-exportacao-noturna.timer \
         usr/share/mime/packages/r20-arquivo.xml usr/share/applications/r20-visualizar.desktop; do
  [ -e "$root/$f" ] || fail "o pacote não tem /$f"
done
if [ -n "$(find "$root" -name 'tst_*' -o -name 'bench_*' -o -name 'fuzz_*')" ]; then
  fail "o pacote leva testes, benchmarks ou fuzzers: $(find "$root" -name 'tst_*' -o -name 'bench_*' -o -name 'fuzz_*')"
fi
zcat "$root/usr/share/man/man1/r20-host.1.gz" | grep -F -- '\-\-exportar' >/dev/null || fail "o manual de r20-host não traz as opções"

# The installed programs, with nothing of the build tree on their way: the system's PATH only.
export PATH="$root/usr/bin:/usr/bin:/bin"
unset LD_LIBRARY_PATH || true
help=$(r20-host --help) || fail "r20-host --help terminou com erro"
grep -q '^Uso: ' <<<"$help" || fail "r20-host --help: $help"

erp=$work/erp
r20-sampledb --out "$erp" --days 1 --until 2024-03-05 --orders-per-day 2 --lots-per-order 30 \
  --weighings-per-order 10 --connection "$source/erp/demo-connection.txt" >"$work/sampledb.log" 2>&1 \
  || { cat "$work/sampledb.log"; fail "r20-sampledb do pacote falhou"; }
conexao=$work/conexao.txt
sed "s|^SERVER NAME=.*|SERVER NAME=$erp|" "$source/erp/demo-connection.txt" >"$conexao"
chmod 600 "$conexao"
printf 'dtDataInicio=05/03/2024\ndtDataFim=05/03/2024\n' >"$work/filtros.txt"
for f in dia.pdf dia.raf; do
  r20-host --conn "$conexao" --exportar "$work/$f" --filtros "$work/filtros.txt" >"$work/export.log" 2>&1 \
    || { cat "$work/export.log"; fail "a exportação de $f pelo r20-host do pacote falhou"; }
done
pdftotext "$work/dia.pdf" - | grep 'Pag.:' >/dev/null || fail "o PDF exportado não tem páginas do R20"

# The nightly command on a fixed day.
arquivo=$work/arquivo
mkdir -p "$arquivo"
cat >"$work/noturna.conf" <<CONF
# teste
CONEXAO=$conexao
EMPRESA=1
PASTA=$arquivo
PLANILHA=1
cbDianteiro=1
CONF
noturna() { r20-exportacao-noturna --config "$work/noturna.conf" "$@" >"$work/noturna.out" 2>"$work/noturna.err"; }
if noturna --data 05/03/2024; then
  for f in r20-2024-03-05.pdf r20-2024-03-05.xlsx; do [ -s "$arquivo/$f" ] || fail "a exportação noturna não gravou $f"; done
else
  cat "$work/noturna.err"; fail "a exportação noturna falhou"
fi
before=$(md5sum "$arquivo"/* 2>/dev/null)
touch -d '2024-03-06 03:00' "$arquivo"/*
noturna --data 05/03/2024 || fail "uma segunda noite do mesmo dia falhou"
grep -q 'já existe' "$work/noturna.out" || fail "a segunda noite não disse que o arquivo já existe"
[ "$(md5sum "$arquivo"/*)" = "$before" ] && [ -z "$(find "$arquivo" -type f -newermt '2024-03-06 04:00')" ] \
  || fail "a segunda noite regravou o arquivo"
# A connection text others can read: refused before anything is written.
chmod 644 "$conexao"
if noturna --data 04/03/2024; then fail "um texto de conexão legível por todos foi aceito"; fi
grep -q 'pode ser lido por outros usuários' "$work/noturna.err" || fail "sem motivo para a recusa: $(cat "$work/noturna.err")"
chmod 600 "$conexao"
# A failure of the library: its message, a non-zero status, no file.
sed -i 's|^PASSWORD=.*|PASSWORD=errada|' "$conexao"
if noturna --data 04/03/2024; then fail "uma senha errada terminou com sucesso"; fi
grep -q 'ORA-01017' "$work/noturna.err" || fail "a mensagem da biblioteca não chegou: $(cat "$work/noturna.err")"
[ ! -e "$arquivo/r20-2024-03-04.pdf" ] || fail "uma exportação que falhou deixou um arquivo"
if noturna --data 31/02/2024; then fail "a data 31/02/2024 foi aceita"; fi

# The units, checked by systemd against the unpacked root (with the system's own units beside them).
units=$root/usr/lib/systemd/system
for f in /usr/lib/systemd/system/*; do [ -e "$units/$(basename "$f")" ] || cp -a "$f" "$units/"; done
systemd-analyze verify --root="$root" --man=no r20-exportacao-noturna.service r20-exportacao-noturna.timer \
  || fail "systemd-analyze verify recusou as unidades"
grep -q '^Persistent=true' "$units/r20-exportacao-noturna.timer" || fail "o timer não recupera a noite perdida"
[ ! -e "$root/etc/systemd/system/timers.target.wants" ] || fail "o timer vem ativado"

# The report archive is a file type of its own; a camera's raw image keeps its own.
xdg=$work/xdg
mkdir -p "$xdg/mime/packages"
cp "$root/usr/share/mime/packages/r20-arquivo.xml" "$xdg/mime/packages/"
update-mime-database "$xdg/mime" 2>/dev/null
printf 'FUJIFILMCCD-RAW 0201FF383501' >"$work/foto.raf"
tipo() { XDG_DATA_HOME=$xdg XDG_DATA_DIRS=/usr/share xdg-mime query filetype "$1"; }
[ "$(tipo "$work/dia.raf")" = application/x-r20-arquivo ] || fail "dia.raf é $(tipo "$work/dia.raf")"
[ "$(tipo "$work/foto.raf")" = image/x-fuji-raf ] || fail "foto.raf é $(tipo "$work/foto.raf")"
desktop-file-validate "$root/usr/share/applications/r20-visualizar.desktop" || fail "a entrada de menu não é válida"
grep -q '^Exec=r20-host --abrir %f$' "$root/usr/share/applications/r20-visualizar.desktop" \
  || fail "a entrada de menu não abre o arquivo na visualização"

[ "$failures" -eq 0 ] || { echo "$failures falha(s)" >&2; exit 1; }
echo "pacote: tudo certo"
