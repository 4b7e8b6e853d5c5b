#!/usr/bin/env bash
# The print server of the tests: a cupsd of its own, on a private folder and socket, with virtual PDF
# queues (cups-pdf) whose output lands in that folder. Nothing of the machine's own printing changes:
# the system's cupsd, its configuration and its queues are left alone.
#
#   tests/print/cups-server.sh start DIR   starts the server in DIR (made afresh); never fails: when the
#                                          server cannot run, DIR/motivo says why and the print tests
#                                          skip with that reason
#   tests/print/cups-server.sh stop DIR    stops the server started in DIR and removes what it added
#
# What the print tests find in DIR:
#   cups.sock       the server's socket (CUPS_SERVER); etc/client.conf points at it too
#   pdf/            the PDF of every printed job, "job_<id>" in its name (cups-pdf's output folder)
#   motivo          present only when the server is not running: the reason, in one line
#   log/            the server's and cups-pdf's logs
# The filters of the server run as the user lp, who must reach DIR: the tests' build puts it in /tmp.
#
# Queues, both virtual PDF printers:
#   Inspecao    the server's default; A4 paper, prints to the paper's edge
#   Expedicao   like an office laser printer: Letter paper unless the job asks for another, and
#               4 mm that it cannot print on along every edge
#   Manutencao  refuses every job ("em manutenção")
#
# cups-pdf reads its settings only from /etc/cups: each server gets its own instance file there,
# /etc/cups/cups-pdf-r20-<hash of DIR>.conf, marked as ours, made at start and removed at stop.
set -uo pipefail

PADRAO=Inspecao
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
BACKEND=/usr/lib/cups/backend/cups-pdf

acao=${1:-}
DIR=${2:-}
if [ -z "$acao" ] || [ -z "$DIR" ]; then
  echo "uso: $0 start|stop PASTA" >&2
  exit 2
fi
mkdir -p "$DIR" && DIR=$(cd "$DIR" && pwd)
INSTANCIA="r20-$(printf '%s' "$DIR" | md5sum | cut -c1-10)"
CONF_PDF="/etc/cups/cups-pdf-$INSTANCIA.conf"
MARCA="# Servidor de impressão dos testes do R20 em $DIR (removido por cups-server.sh stop)"

export CUPS_SERVER="$DIR/cups.sock"
export CUPS_SERVERROOT="$DIR/etc"

# The instance file is ours only when it carries our mark.
remove_conf_pdf() {
  [ -f "$CONF_PDF" ] && [ "$(head -n1 "$CONF_PDF")" = "$MARCA" ] && rm -f "$CONF_PDF"
  return 0
}

stop_server() {
  local pid
  if [ -f "$DIR/cupsd.pid" ]; then
    pid=$(cat "$DIR/cupsd.pid")
    # Only a cupsd started on this folder's configuration.
    if [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$DIR/etc/cupsd.conf"; then
      kill -TERM "$pid" 2>/dev/null
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -KILL "$pid" 2>/dev/null
    fi
    rm -f "$DIR/cupsd.pid"
  fi
  remove_conf_pdf
}

# The server cannot run: the print tests skip with this reason.
skip() {
  echo "$1" >"$DIR/motivo"
  echo "Servidor de impressão de teste não iniciado: $1" >&2
  stop_server
  exit 0
}

case "$acao" in
  stop)
    stop_server
    [ -f "$DIR/motivo" ] || echo "o servidor de impressão de teste está parado (./run test o inicia; ou tests/print/cups-server.sh start $DIR)" >"$DIR/motivo"
    exit 0
    ;;
  start) ;;
  *)
    echo "uso: $0 start|stop PASTA" >&2
    exit 2
    ;;
esac

inicio=$(date +%s%N)
stop_server  # a server left by an earlier run on this folder
rm -rf "${DIR:?}"/{etc,spool,tmp,cache,state,log,pdf,cups-pdf,motivo,cups.sock}
mkdir -p "$DIR"/{etc,spool,tmp,cache,state,log,pdf,cups-pdf}

[ "$(id -u)" -eq 0 ] || skip "os testes de impressão precisam de root (o cupsd próprio e o filtro cups-pdf rodam como root)"
for f in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/sbin/cupsreject /usr/bin/lpstat "$BACKEND" "$PPD"; do
  [ -e "$f" ] || skip "falta $f (pacotes cups e printer-driver-cups-pdf)"
done
[ -d /etc/cups ] || skip "falta a pasta /etc/cups (pacote printer-driver-cups-pdf)"
# A Unix socket path has room for 107 bytes.
[ ${#CUPS_SERVER} -lt 100 ] || skip "o caminho do socket é longo demais: $CUPS_SERVER"
if [ -e "$CONF_PDF" ] && [ "$(head -n1 "$CONF_PDF")" != "$MARCA" ]; then
  skip "$CONF_PDF já existe e não é deste servidor de teste"
fi

# The filters run as lp: they pass through the folders up to the spool and write their temporary files.
chmod 0755 "$DIR"
chgrp lp "$DIR/tmp" && chmod 1770 "$DIR/tmp"

cat >"$DIR/etc/cups-files.conf" <<EOF
ServerRoot $DIR/etc
RequestRoot $DIR/spool
TempDir $DIR/tmp
CacheDir $DIR/cache
StateDir $DIR/state
AccessLog $DIR/log/access_log
ErrorLog $DIR/log/error_log
PageLog $DIR/log/page_log
User lp
Group lp
SystemGroup root
FileDevice No
EOF

# Only the private socket; no network port, no browsing, no web interface. Anyone on this computer may
# print and see the jobs; only root changes queues (identified by the socket's peer credentials).
cat >"$DIR/etc/cupsd.conf" <<EOF
Listen $DIR/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel warn
MaxLogSize 0
ErrorPolicy abort-job
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
DefaultAuthType Basic
<Location />
  Order allow,deny
  Allow from all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer CUPS-Accept-Jobs CUPS-Reject-Jobs Cancel-Jobs Purge-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

echo "ServerName $DIR/cups.sock" >"$DIR/etc/client.conf"

{
  echo "$MARCA"
  echo "Out $DIR/pdf"
  echo "AnonDirName $DIR/pdf"
  echo "Spool $DIR/cups-pdf"
  echo "Log $DIR/log"
  echo "GSTmp $DIR/tmp"
  echo "Label 1"
  echo "LowerCase 0"
  echo "UserUMask 0022"
  echo "AnonUMask 0022"
  echo "Grp lp"
} >"$CONF_PDF" || skip "não foi possível criar $CONF_PDF"

# The server, in the foreground of its own session, so that it stays ours to stop.
setsid /usr/sbin/cupsd -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" \
  </dev/null >"$DIR/log/cupsd.out" 2>&1 &
echo $! >"$DIR/cupsd.pid"

prazo=$((SECONDS + 15))
until [ -S "$CUPS_SERVER" ] && timeout 3 lpstat -r >/dev/null 2>&1; do
  kill -0 "$(cat "$DIR/cupsd.pid")" 2>/dev/null && [ $SECONDS -lt $prazo ] \
    || skip "o cupsd não respondeu em $CUPS_SERVER: $(tail -n 3 "$DIR/log/error_log" "$DIR/log/cupsd.out" 2>/dev/null | tr '\n' ' ')"
  sleep 0.1
done

# Expedicao's driver: cups-pdf's, with Letter as its paper and a margin of 12 points.
sed -e 's/^\*Default\(PageSize\|PageRegion\|ImageableArea\|PaperDimension\): A4/*Default\1: Letter/' \
    -e 's|^\*ImageableArea A4/A4: "0 0 595 842"|*ImageableArea A4/A4: "12 12 583 830"|' \
    -e 's|^\*ImageableArea Letter/US Letter: "0 0 612 792"|*ImageableArea Letter/US Letter: "12 12 600 780"|' \
    "$PPD" >"$DIR/etc/expedicao.ppd"

# The virtual printer's PDF comes from PostScript: through pdftocairo its fonts stay TrueType with
# their Unicode names, so that the text of a printed page can be read back (pdftotext).
cria_fila() {  # cria_fila NOME PPD
  saida=$(timeout 20 lpadmin -p "$1" -E -v "cups-pdf:/$INSTANCIA" -P "$2" \
            -o printer-error-policy=abort-job -o pdftops-renderer-default=pdftocairo 2>&1) \
    || skip "lpadmin não criou a fila $1: $saida"
}
cria_fila Inspecao "$PPD"
cria_fila Expedicao "$DIR/etc/expedicao.ppd"
cria_fila Manutencao "$PPD"
saida=$(timeout 20 cupsreject -r "em manutenção" Manutencao 2>&1) || skip "cupsreject falhou: $saida"
saida=$(timeout 20 lpadmin -d "$PADRAO" 2>&1) || skip "lpadmin não definiu a fila padrão: $saida"

ms=$((($(date +%s%N) - inicio) / 1000000))
printf 'Servidor de impressão de teste pronto em %d,%03d s (%s; filas Inspecao, Expedicao e Manutencao, padrão %s)\n' \
  $((ms / 1000)) $((ms % 1000)) "$CUPS_SERVER" "$PADRAO"
exit 0
