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
         usr/share/man/man1/r20-exportacao-noturna.1.gz usr/bin/r20-confere-arquivo \
         usr/share/man/man1/r20-confere-arquivo.1.gz usr/share/r20/exportacao-noturna.conf \
         usr/share/r20/exportacao-noturna.local.conf usr/share/r20/demo-connection \
         usr/lib/systemd/system/r20-exportacao-noturna.service usr/lib/systemd/system/r20-exportacao-noturna.timer \
         usr/share/mime/packages/r20-arquivo.xml usr/share/applications/r20-visualizar.desktop; do
  [ -e "$root/$f" ] || fail "o pacote não tem /$f"
done
if [ -n "$(find "$root" -name 'tst_*' -o -name 'bench_*' -o -name 'fuzz_*')" ]; then
  fail "o pacote leva testes, benchmarks ou fuzzers: $(find "$root" -name 'tst_*' -o -name 'bench_*' -o -name 'fuzz_*')"
fi
zcat "$root/usr/share/man/man1/r20-host.1.gz" | grep -F -- '\-\-exportar' >/dev/null || fail "o manual de r20-host não traz as opções"
# The site's settings are no conffile (an upgrade never stops to ask): the package has nothing in /etc.
[ ! -e "$root/etc" ] || fail "o pacote instala em /etc: $(cd "$root" && find etc -type f)"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -q conffiles && fail "o pacote tem conffiles"

# The library shows the functions of r20.h and nothing else, as its symbols file says; no binary
# carries the compiler's note.
declarados=$(grep -o '^R20_API [^(]*(' "$source/include/r20.h" | sed 's/($//; s/.*[ *]//' | sort)
if [ -n "$lib" ]; then
  exportados=$(nm -D --defined-only "$lib" | awk '$2 != "A" {sub(/@.*/, "", $3); print $3}' | sort)
  [ "$exportados" = "$declarados" ] || fail "libr20 exporta outros símbolos que os de r20.h: $(comm -3 <(echo "$exportados") <(echo "$declarados") | tr -s ' \t\n' ' ')"
  mkdir -p "$work/ctl" && dpkg-deb -e "$deb" "$work/ctl"
  (cd "$work" && dpkg-gensymbols -pr20 -v0.1.0 -P"$root" -I"$work/ctl/symbols" -O/dev/null -c4 >"$work/symbols.log" 2>&1) \
    || fail "o arquivo symbols não confere com libr20.so.0: $(cat "$work/symbols.log")"
  for b in "$lib" "$root/usr/bin/r20-host" "$root/usr/bin/r20-sampledb"; do
    readelf -S "$b" | grep -F '.comment' >/dev/null && fail "$(basename "$b") tem a seção .comment"
  done
fi
[ "$(grep -c '^ [A-Za-z].*@R20_0 ' "$source/packaging/symbols")" -eq $(($(wc -w <<<"$declarados") + 1)) ] \
  || fail "packaging/symbols não lista as funções de r20.h"

# The installed programs, with nothing of the build tree on their way: the system's PATH only.
export PATH="$root/usr/bin:/usr/bin:/bin"
unset LD_LIBRARY_PATH || true
help=$(r20-host --help) || fail "r20-host --help terminou com erro"
grep -q '^Uso: ' <<<"$help" || fail "r20-host --help: $help"

help=$(r20-exportacao-noturna --help) || fail "r20-exportacao-noturna --help terminou com erro"
grep -q '^Uso: r20-exportacao-noturna' <<<"$help" && grep -q '^Opções:' <<<"$help" \
  || fail "r20-exportacao-noturna --help não está em português: $help"
help=$(r20-confere-arquivo --help) || fail "r20-confere-arquivo --help terminou com erro"
grep -q '^Uso: r20-confere-arquivo' <<<"$help" || fail "r20-confere-arquivo --help: $help"

# As the README shows it: the installed demo connection text, found without --connection. Its password
# is made this run's own, so an ERP made from any other file refuses the exports below.
demo=$root/usr/share/r20/demo-connection
sed -i "s|^PASSWORD=.*|PASSWORD=Instalado#$$|" "$demo"
erp=$work/erp
(cd "$work" && r20-sampledb --out "$erp" --days 1 --until 2024-03-05 --orders-per-day 2 --lots-per-order 30 \
  --weighings-per-order 10) >"$work/sampledb.log" 2>&1 \
  || { cat "$work/sampledb.log"; fail "r20-sampledb --out do pacote falhou"; }
conexao=$work/conexao.txt
sed "s|^SERVER NAME=.*|SERVER NAME=$erp|" "$demo" >"$conexao"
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

# The day's manifest: each file the night wrote with its sum and size, and the archive's check finds
# the folder whole.
for f in r20-2024-03-05.pdf r20-2024-03-05.xlsx; do
  grep -qxF "$(sha256sum "$arquivo/$f" | cut -d' ' -f1)  $(stat -c %s "$arquivo/$f")  $f" "$arquivo/r20-2024-03-05.sha256" \
    || fail "o manifesto não traz $f com a sua soma e o seu tamanho: $(cat "$arquivo/r20-2024-03-05.sha256" 2>/dev/null)"
done
r20-confere-arquivo "$arquivo" >"$work/confere.out" 2>&1 || fail "o arquivo recém-gravado não confere: $(cat "$work/confere.out")"
grep -qx '2 arquivo(s) conferido(s) com 1 manifesto(s): tudo confere.' "$work/confere.out" \
  || fail "r20-confere-arquivo: $(cat "$work/confere.out")"
# Each fault of a copy of the archive is named, with a non-zero status (@ stands for the copy's folder).
# A line of a manifest that cannot be read leaves its file in none: two problems.
vira_byte() { python3 -c 'import sys; p = sys.argv[1]; d = bytearray(open(p, "rb").read()); d[int(sys.argv[2])] ^= 0xFF; open(p, "wb").write(d)' "$@"; }
n=0
while IFS='|' read -r caso mexe problemas esperado; do
  n=$((n + 1)) copia=$work/copia-$n
  cp -a "$arquivo" "$copia"
  (cd "$copia" && eval "$mexe")
  status=0
  r20-confere-arquivo "$copia" >"$work/confere.out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$caso: r20-confere-arquivo terminou com $status: $(cat "$work/confere.out")"
  grep -qF -- "${esperado//@/$copia}" "$work/confere.out" || fail "$caso: sem \"${esperado//@/$copia}\" em: $(cat "$work/confere.out")"
  grep -qx "$problemas problema(s); .*" "$work/confere.out" || fail "$caso: não $problemas problema(s): $(cat "$work/confere.out")"
done <<'CASOS'
um byte do PDF trocado|vira_byte r20-2024-03-05.pdf 200|1|alterado: @/r20-2024-03-05.pdf (a soma SHA-256 não é a de r20-2024-03-05.sha256)
a planilha com um byte a mais|printf x >>r20-2024-03-05.xlsx|1|alterado: @/r20-2024-03-05.xlsx (
o PDF apagado|rm r20-2024-03-05.pdf|1|falta: @/r20-2024-03-05.pdf (está em r20-2024-03-05.sha256)
um dia sem manifesto|cp r20-2024-03-05.pdf r20-2024-03-04.pdf|1|a mais: @/r20-2024-03-04.pdf (em nenhum manifesto)
um arquivo numa subpasta|mkdir 2023 && echo x >2023/r20-2023-12-31.pdf|1|a mais: @/2023/r20-2023-12-31.pdf (em nenhum manifesto)
um arquivo oculto|echo x >.r20-2024-03-05.pdf.tmp|1|a mais: @/.r20-2024-03-05.pdf.tmp (em nenhum manifesto)
uma linha do manifesto estragada|sed -i 's/  r20-2024-03-05.xlsx$/ r20-2024-03-05.xlsx/' r20-2024-03-05.sha256|2|manifesto ilegível: @/r20-2024-03-05.sha256, linha
CASOS
status=0
r20-confere-arquivo "$work/nao-existe" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "uma pasta que não existe terminou com $status"

# The settings decide where the service writes: refused unless root (here: the owner of the unpacked
# programs) owns them and nobody else can write them, the package's defaults as the site's file.
padroes=$root/usr/share/r20/exportacao-noturna.conf
while IFS='|' read -r qual modo dono esperado; do
  rm -f "$work/confianca.conf"
  cp "$work/noturna.conf" "$work/confianca.conf"
  [ "$qual" = local ] && alvo=$work/confianca.conf || alvo=$padroes
  cp -p "$padroes" "$work/padroes.guardado"
  chmod "$modo" "$alvo"
  if [ -n "$dono" ]; then
    if [ "$(id -u)" -ne 0 ]; then echo "pulado (só o root muda o dono): $qual $modo $dono"; cp -p "$work/padroes.guardado" "$padroes"; continue; fi
    chown "$dono" "$alvo"
  fi
  status=0
  r20-exportacao-noturna --config "$work/confianca.conf" --data 05/03/2024 >"$work/noturna.out" 2>"$work/noturna.err" || status=$?
  cp -p "$work/padroes.guardado" "$padroes"
  if [ -z "$esperado" ]; then
    [ "$status" -eq 0 ] && grep -q 'já existe' "$work/noturna.out" || fail "$qual $modo $dono recusado: $(cat "$work/noturna.err")"
  else
    [ "$status" -eq 1 ] || fail "$qual $modo $dono aceito"
    grep -qF -- "${esperado//@/$alvo}" "$work/noturna.err" || fail "$qual $modo $dono: sem \"${esperado//@/$alvo}\" em: $(cat "$work/noturna.err")"
  fi
done <<'CASOS'
local|644||
local|600||
local|664||a configuração @ pode ser alterada por outros usuários (modo 664)
local|646||a configuração @ pode ser alterada por outros usuários (modo 646)
local|640|nobody|a configuração @ não é do root (dono: nobody)
padroes|666||a configuração @ pode ser alterada por outros usuários (modo 666)
padroes|644|nobody|a configuração @ não é do root (dono: nobody)
CASOS

# One run at a time per archive folder. While another holds the folder (here this test), a run waits
# for it, and then keeps what the other wrote.
espera=$work/espera
mkdir -p "$espera"
sed -e "s|^PASTA=.*|PASTA=$espera|" -e 's/^PLANILHA=.*/PLANILHA=0/' "$work/noturna.conf" >"$work/espera.conf"
exec 8<"$espera"
flock 8
r20-exportacao-noturna --config "$work/espera.conf" --data 05/03/2024 >"$work/espera.out" 2>&1 8<&- &
pid=$!
inode=$(stat -c %i "$espera")
# Blocked lock requests show in /proc/locks as "-> FLOCK ... <device>:<inode> ...".
while kill -0 "$pid" 2>/dev/null && ! grep -E -- "-> FLOCK .*:$inode " /proc/locks >/dev/null; do sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "gravado pela primeira" >"$espera/r20-2024-03-05.pdf"
  exec 8<&-
  wait "$pid" || fail "a exportação que esperou terminou com erro: $(cat "$work/espera.out")"
  grep -q 'esperando' "$work/espera.out" || fail "a espera não foi dita: $(cat "$work/espera.out")"
  [ "$(cat "$espera/r20-2024-03-05.pdf")" = "gravado pela primeira" ] || fail "a exportação que esperou regravou o PDF"
else
  exec 8<&-
  fail "a exportação não esperou a outra que grava na mesma pasta: $(cat "$work/espera.out")"
fi
# Two runs started together: each file written once, and the one that waited says it kept it.
juntas=$work/juntas
mkdir -p "$juntas"
sed "s|^PASTA=.*|PASTA=$juntas|" "$work/noturna.conf" >"$work/juntas.conf"
r20-exportacao-noturna --config "$work/juntas.conf" --data 05/03/2024 >"$work/juntas.1" 2>&1 & um=$!
r20-exportacao-noturna --config "$work/juntas.conf" --data 05/03/2024 >"$work/juntas.2" 2>&1 & dois=$!
wait "$um" || fail "a primeira das duas exportações falhou: $(cat "$work/juntas.1")"
wait "$dois" || fail "a segunda das duas exportações falhou: $(cat "$work/juntas.2")"
mantidos="$(grep -c 'já existe' "$work/juntas.1" || true) $(grep -c 'já existe' "$work/juntas.2" || true)"
[ "$mantidos" = "0 2" ] || [ "$mantidos" = "2 0" ] || fail "as duas exportações gravaram os mesmos arquivos (mantidos: $mantidos)"
[ "$(grep -c '^[0-9a-f]\{64\}  ' "$juntas/r20-2024-03-05.sha256")" -eq 2 ] \
  || fail "o manifesto das duas exportações: $(cat "$juntas/r20-2024-03-05.sha256")"
r20-confere-arquivo "$juntas" >/dev/null || fail "o arquivo das duas exportações não confere"
# A connection text others can read: refused before anything is written.
chmod 644 "$conexao"
if noturna --data 04/03/2024; then fail "um texto de conexão legível por todos foi aceito"; fi
grep -q 'pode ser lido por outros usuários' "$work/noturna.err" || fail "sem motivo para a recusa: $(cat "$work/noturna.err")"
chmod 600 "$conexao"
# A failure of the library: its message, a non-zero status, no file.
sed -i 's|^PASSWORD=.*|PASSWORD=errada|' "$conexao"
if noturna --data 04/03/2024; then fail "uma senha errada terminou com sucesso"; fi
grep -q 'ORA-01017' "$work/noturna.err" || fail "a mensagem da biblioteca não chegou: $(cat "$work/noturna.err")"
[ ! -e "$arquivo/r20-2024-03-04.pdf" ] && [ ! -e "$arquivo/r20-2024-03-04.sha256" ] \
  || fail "uma exportação que falhou deixou um arquivo"
if noturna --data 31/02/2024; then fail "a data 31/02/2024 foi aceita"; fi

# The units, checked by systemd against the unpacked root (with the system's own units beside them).
units=$root/usr/lib/systemd/system
for f in /usr/lib/systemd/system/*; do [ -e "$units/$(basename "$f")" ] || cp -a "$f" "$units/"; done
systemd-analyze verify --root="$root" --man=no r20-exportacao-noturna.service r20-exportacao-noturna.timer \
  || fail "systemd-analyze verify recusou as unidades"
grep -q '^Persistent=true' "$units/r20-exportacao-noturna.timer" || fail "o timer não recupera a noite perdida"
[ ! -e "$root/etc/systemd/system/timers.target.wants" ] || fail "o timer vem ativado"
# Documented by the nightly's own manual pages, which the package has.
for u in r20-exportacao-noturna.service r20-exportacao-noturna.timer; do
  paginas=$(sed -n 's/^Documentation=//p' "$units/$u")
  grep -q 'man:r20-exportacao-noturna(1)' <<<"$paginas" || fail "$u não aponta o manual da exportação noturna: $paginas"
  for m in $(grep -o 'man:[a-z0-9-]*([0-9])' <<<"$paginas" | sed 's/^man:\(.*\)(\(.\))$/\1.\2/'); do
    [ -e "$root/usr/share/man/man${m##*.}/$m.gz" ] || fail "$u aponta um manual que o pacote não tem: $m"
  done
done
# Hardened: read-only system, the archive the only folder it can write (the package's default one),
# and an exposure systemd rates low.
servico=$units/r20-exportacao-noturna.service
grep -qx 'ProtectSystem=strict' "$servico" || fail "o serviço não tem ProtectSystem=strict"
[ "$(sed -n 's/^ReadWritePaths=//p' "$servico")" = "$(sed -n 's/^PASTA=//p' "$padroes")" ] \
  || fail "o serviço grava em outra pasta que a do arquivo: $(grep '^ReadWritePaths=' "$servico")"
exposicao=$(systemd-analyze security --offline=true --no-pager "$servico" 2>&1 | sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
[ -n "$exposicao" ] && awk -v e="$exposicao" 'BEGIN { exit !(e <= 2.0) }' \
  || fail "exposição do serviço acima de 2.0: ${exposicao:-?} ($(systemd-analyze security --offline=true --no-pager "$servico" 2>&1 | tail -1))"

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
