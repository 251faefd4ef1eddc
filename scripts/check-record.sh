#!/usr/bin/env bash
# The teacher's record as a school sets it up, with real accounts: a teachers' group, a
# teacher and three pupils, the folder made as the README says, the school's configuration
# naming it. Tried on a local folder and on a real network share (sshfs to an sshd of our own
# on 127.0.0.1, a FUSE mount per user): a pupil cannot list the folder, nor read, change,
# delete, pre-empt or block a classmate's record (a file, a lock, a pipe, a folder, a link
# planted under the classmate's name); the teacher's overview shows every drill and flags the
# planted files; ten processes of one pupil on two computers (host names of their own) finish
# at the same moment and are ended with SIGTERM without losing or doubling a line; ended while
# the folder takes nothing, a pupil's lines arrive once at the next start; lines written while
# the folder is missing reach it after the next start. All of it on a machine whose own
# school configuration (/etc/xdg/Rekenregen/Rekenregen.conf) names a folder that nothing here
# may touch. Needs root; removes its users, mounts and sshd again, also when it fails.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "check-record needs root: it makes user accounts and mounts"
# In a mount namespace of its own where the system allows one, so that the school file this
# check puts in /etc/xdg is seen by the check alone, not by other programs on this machine.
if [ -z "${RECORD_CHECK_NAMESPACE:-}" ] && unshare --mount --propagation private true 2>/dev/null; then
  exec env RECORD_CHECK_NAMESPACE=1 unshare --mount --propagation private bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --build build -j2 --target test_record >/dev/null

id=$$
group=rrleerkr$id
teacher=rrjuf$id
pupils=(rran$id rrbert$id rrcarl$id)
an=${pupils[0]} bert=${pupils[1]} carl=${pupils[2]}
everyone=rrsamen$id # the one account of a share mounted once for everyone
tmp=$(mktemp -d /tmp/rekenregen-record.XXXXXX)
chmod 755 "$tmp"
made_run_sshd=0
sshd_pid=
smbd_pid=
mounts=()
helpers=()

machine_conf=/etc/xdg/Rekenregen/Rekenregen.conf
machine_backup=
machine_written=0
made_machine_dir=0
cleanup() {
  set +e
  if [ "${RECORD_CHECK_NAMESPACE:-}" = 1 ]; then
    umount /etc/xdg 2>/dev/null
  else
    [ "$machine_written" -eq 1 ] && rm -f "$machine_conf"
    [ -n "$machine_backup" ] && [ -e "$machine_backup" ] && mv -f "$machine_backup" "$machine_conf"
    [ "$made_machine_dir" -eq 1 ] && rmdir "${machine_conf%/*}"
  fi
  for pid in "${helpers[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  for pid in "${helpers[@]}"; do wait "$pid" 2>/dev/null; done
  for m in "${mounts[@]}"; do fusermount3 -u -z "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; done
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null && wait "$sshd_pid" 2>/dev/null
  [ -n "$smbd_pid" ] && kill "$smbd_pid" 2>/dev/null && wait "$smbd_pid" 2>/dev/null
  for user in "$teacher" "${pupils[@]}" "$everyone"; do
    id -u "$user" >/dev/null 2>&1 && userdel -r -f "$user" >/dev/null 2>&1
  done
  getent group "$group" >/dev/null && groupdel "$group"
  [ "$made_run_sshd" -eq 1 ] && rmdir /run/sshd 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# wait_for SECONDS DESCRIPTION COMMAND...: until the command succeeds.
wait_for() {
  local limit=$1 what=$2 i
  shift 2
  for ((i = 0; i < limit * 20; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "waited ${limit}s for: $what"
}

# The machine's own school file names a folder that anyone could write to: a test that read
# it instead of the configuration handed to it would leave its lines there.
machine_folder=$tmp/school-van-de-machine
install -d -m 1777 "$machine_folder"
echo "van de school" >"$machine_folder/leerling@pc.csv"
machine_state() { find "$machine_folder" -printf '%p %s %m %U %T@\n' | sort; }
if [ "${RECORD_CHECK_NAMESPACE:-}" = 1 ]; then
  mkdir -p "$tmp/etc-xdg"
  cp -a /etc/xdg/. "$tmp/etc-xdg/"
  mkdir -p "$tmp/etc-xdg/Rekenregen"
  printf '[verslag]\nmap="%s"\n' "$machine_folder" >"$tmp/etc-xdg/Rekenregen/Rekenregen.conf"
  machine_file=$tmp/etc-xdg/Rekenregen/Rekenregen.conf
  mount --bind "$tmp/etc-xdg" /etc/xdg
else
  # No namespace: the machine's file itself is set aside beside it, and put back at the end.
  [ -d "${machine_conf%/*}" ] || { mkdir -p "${machine_conf%/*}"; made_machine_dir=1; }
  if [ -e "$machine_conf" ]; then
    machine_backup="${machine_conf%/*}/.Rekenregen.conf.check-record.$$"
    mv "$machine_conf" "$machine_backup"
  fi
  machine_written=1
  printf '[verslag]\nmap="%s"\n' "$machine_folder" >"$machine_conf"
  machine_file=$machine_conf
fi
machine_before=$(machine_state)
# The record's suite itself passes there: its tests read only the configuration handed to them.
QT_QPA_PLATFORM=offscreen build/test_record >"$tmp/suite" 2>&1 \
  || fail "test_record beside the machine's school file: $(grep -E '^(FAIL|Totals)' -A2 "$tmp/suite" | head -20)"
[ "$(machine_state)" = "$machine_before" ] || fail "test_record touched the folder of the machine's school file"
echo "ok  test_record passes beside a school file that names a folder, and leaves that folder alone"

# The accounts: a group for the teachers, the teacher in it, the pupils not.
groupadd "$group"
useradd -m -s /bin/sh -G "$group" "$teacher"
for pupil in "${pupils[@]}"; do useradd -m -s /bin/sh "$pupil"; done
useradd -M -d /nonexistent -s /bin/sh "$everyone"
usermod -p '*' "$everyone"
for user in "$teacher" "${pupils[@]}"; do
  usermod -p '*' "$user" # no password, but not locked either
  install -d -o "$user" -m 700 "$tmp/run/$user"
done

# The program where every user may run it.
mkdir -p "$tmp/bin"
cp build/test_record "$tmp/bin/"
chmod -R 755 "$tmp/bin"


# as USER [HOST] -- COMMAND...: runs the command as the user, with a clean environment, on a
# computer of the given name (a UTS namespace of its own).
as() {
  local user=$1 host=
  shift
  if [ "$1" != -- ]; then host=$1; shift; fi
  shift
  local run=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups
    env -i HOME="/home/$user" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
    XDG_RUNTIME_DIR="$tmp/run/$user" "$@")
  [ -z "$host" ] || run=(unshare --uts sh -c 'hostname "$1"; shift; exec "$@"' - "$host" "${run[@]}")
  if [ -n "${as_exec:-}" ]; then exec "${run[@]}"; fi
  "${run[@]}"
}
# spawn ARGS OF as: the same in the background, as one process ($! is the program itself, so
# a signal reaches it).
spawn() { (as_exec=1 as "$@") & }
# program USER [SCHOOL]: the program as that user starts it, the school's configuration handed
# to it from that user's folder below SCHOOL ($tmp/xdg), not from the machine's /etc/xdg.
program() { echo "$tmp/bin/test_record" --drills "${2:-$tmp/xdg}/$1"; }

# school_file SCHOOL USER FOLDER: the school's configuration for USER's computer names FOLDER.
school_file() {
  mkdir -p "$1/$2/Rekenregen"
  printf '[verslag]\nmap="%s"\n' "$3" >"$1/$2/Rekenregen/Rekenregen.conf"
}

# view USER: the folder as that user sees it (inside the share as that user mounts it, or the
# folder).
view() { if [ "$mode" = share ]; then echo "$tmp/mnt/$1/share/verslag"; else echo "$folder"; fi; }

# make_folder PATH: the record folder as the README's set-up makes it, with the school's mark.
make_folder() {
  install -d -o root -g "$group" -m 3753 "$1"
  install -o root -g "$group" -m 0444 /dev/null "$1/.rekenregen-verslag"
}

# The school's configuration names the folder, on every computer where the share is mounted
# (here: where each user's mount is). A pupil's option or setting cannot move it.
configure() {
  local user
  for user in "$teacher" "${pupils[@]}"; do school_file "$tmp/xdg" "$user" "$(view "$user")"; done
}

# run_drills USER HOST COUNT FIRST: runs drills to their end at once and ends the program.
run_drills() {
  local user=$1 host=$2 count=$3 first=$4 go="$tmp/go-now"
  touch "$go"
  spawn "$user" "$host" -- $(program "$user") "$go" "$count" "$first" >"$tmp/out" 2>"$tmp/err"
  local pid=$!
  helpers+=("$pid")
  wait_for 120 "$user on $host: $count drills" grep -qx klaar "$tmp/out"
  kill -TERM "$pid"
  wait "$pid" || fail "$user on $host ended with status $? after SIGTERM: $(cat "$tmp/err")"
}

# lines_of USER: every drill line in the files of that user (as root sees the real folder).
lines_of() {
  find "$real" -maxdepth 1 -name '*.csv' -type f -user "$1" -exec cat {} + | grep ';DH + DH;' || true
}

scenario() {
  mode=$1
  echo "== the record on $2"
  configure
  # 1. The folder as the README makes it.
  make_folder "$real"
  stat -c '%a %U %G' "$real" | grep -qx "3753 root $group" || fail "folder made wrong: $(stat -c '%a %U %G' "$real")"

  # 2. Bert plants things under his classmates' names before their first drill.
  local b
  b=$(view "$bert")
  as "$bert" -- sh -c "umask 0; echo 'vals' >'$b/$carl@pc1.csv'; chmod 666 '$b/$carl@pc1.csv'" \
    || fail "bert could not create a file at all"
  as "$bert" -- sh -c "touch '$b/$carl.csv.lock' '$b/$an.csv.lock'"
  as "$bert" -- mkdir "$b/$carl@pc2.csv"
  as "$bert" -- ln -s nergens "$b/$an@pc2.csv"
  as "$bert" -- ln -s "/home/$bert/.profile" "$b/$an@pc3.csv"
  as "$bert" -- mkfifo "$real/$an@pc1.csv" # through the server's own file system
  # Bert may make his own file, but cannot look around.
  if as "$bert" -- ls "$b" >/dev/null 2>&1; then fail "a pupil can list the folder"; fi

  # 3. Every pupil drills on two computers; then the planted names must not have held them up.
  run_drills "$an" pc1 2 11
  run_drills "$an" pc2 1 13
  run_drills "$bert" pc1 1 21
  run_drills "$carl" pc1 2 31
  run_drills "$carl" pc2 1 33
  for pupil in "$an" "$bert" "$carl"; do
    [ "$(lines_of "$pupil" | wc -l)" -eq $([ "$pupil" = "$bert" ] && echo 1 || echo 3) ] \
      || fail "$pupil: lines missing: $(lines_of "$pupil")"
  done
  grep -qx vals "$real/$carl@pc1.csv" || fail "bert's planted file was changed"
  [ -p "$real/$an@pc1.csv" ] && [ -d "$real/$carl@pc2.csv" ] && [ -L "$real/$an@pc2.csv" ] \
    || fail "a planted entry was touched"
  grep -q DH "/home/$bert/.profile" && fail "a link led the write into bert's home"
  # Modes: the pupil's own, the teachers' group reads, no one else.
  find "$real" -maxdepth 1 -name '*.csv' -type f -user "$carl" -printf '%m %g\n' | sort -u | grep -qx "640 $group" \
    || fail "carl's files: $(find "$real" -maxdepth 1 -type f -user "$carl" -printf '%m %g %p\n')"

  # 4. Bert against carl's real file: read, change, delete, rename, replace.
  local target
  target=$(find "$real" -maxdepth 1 -name "$carl@pc1~*.csv" -type f -printf '%f\n')
  [ -n "$target" ] || fail "carl's lines on pc1 went nowhere under a fresh name"
  local own="$carl@pc3.csv"
  run_drills "$carl" pc3 1 35
  for attack in "cat '$b/$own'" "echo x >>'$b/$own'" "rm -f '$b/$own'" "mv '$b/$own' '$b/weg.csv'" \
    "cat '$b/$target'" "ln -sf /dev/null '$b/$own'" "truncate -s0 '$b/$own'"; do
    if as "$bert" -- sh -c "$attack" >/dev/null 2>&1; then fail "bert could: $attack"; fi
  done
  [ "$(lines_of "$carl" | wc -l)" -eq 4 ] || fail "carl's record changed under bert's attacks"
  echo "ok  a pupil cannot list, read, change, delete, pre-empt or block a classmate's record"

  # 5. The teacher's overview: every drill of every pupil, the planted files told.
  local t
  t=$(view "$teacher")
  as "$teacher" -- "$overview" --overzicht "$t" >"$tmp/table" 2>"$tmp/warnings" || fail "overview: $(cat "$tmp/warnings")"
  for expect in "$an:3" "$bert:1" "$carl:4"; do
    local who=${expect%:*} drills=${expect#*:}
    awk -v who="$who" '$0 == who { found = 1; next } found && /DH \+ DH/ { print $4; exit }' "$tmp/table" \
      | grep -qx "$drills" || fail "overview: $who should have $drills drills: $(cat "$tmp/table")"
  done
  for planted in "$carl@pc1.csv (van $bert): heet naar $carl maar is van $bert" "$an@pc1.csv" "$carl@pc2.csv" "$an@pc2.csv" "$an@pc3.csv"; do
    grep -qF "$planted" "$tmp/warnings" || fail "overview does not flag '$planted': $(cat "$tmp/warnings")"
  done
  grep -q "houdt geen eigenaars" "$tmp/warnings" && fail "overview thinks the folder keeps no owners"
  echo "ok  the teacher's overview shows every drill ($an 3, $bert 1, $carl 4) and flags the planted names"

  # 6. Ten processes of one pupil on two computers finish together and are ended by SIGTERM.
  rm -f "$tmp/go"
  local pids=() i
  for i in $(seq 0 9); do
    spawn "$an" "pc$((4 + i % 2))" -- $(program "$an") "$tmp/go" 3 $((100 + 10 * i)) >"$tmp/out$i" 2>"$tmp/err$i"
    pids+=($!)
    helpers+=($!)
  done
  touch "$tmp/go"
  for i in $(seq 0 9); do wait_for 300 "process $i finishing its drills" grep -qx klaar "$tmp/out$i"; done
  kill -TERM "${pids[@]}"
  for i in $(seq 0 9); do wait "${pids[$i]}" || fail "process $i ended with $?: $(cat "$tmp/err$i")"; done
  # Compared at once: what the program's end hands over must be there without another start.
  local got expected
  expected=$(for i in $(seq 0 9); do for k in 0 1 2; do echo "pc$((4 + i % 2));$((100 + 10 * i + k))"; done; done | sort)
  got=$(lines_of "$an" | awk -F';' '$3 ~ /^pc[45]$/ { print $3 ";" $5 }' | sort)
  [ "$got" = "$expected" ] || fail "ten processes: lines lost or doubled at the end: $(diff <(echo "$expected") <(echo "$got") | head)"
  # Another start on each computer finds nothing left to hand over, and doubles nothing.
  for host in pc4 pc5; do as "$an" "$host" -- $(program "$an") - 0 0 || fail "start on $host"; done
  got=$(lines_of "$an" | awk -F';' '$3 ~ /^pc[45]$/ { print $3 ";" $5 }' | sort)
  [ "$got" = "$expected" ] || fail "ten processes: lines doubled by the next start: $(diff <(echo "$expected") <(echo "$got") | head)"
  echo "ok  ten processes of one pupil, SIGTERM at once: 30 lines, none lost, none doubled"

  # 7. SIGTERM while the delivery is held up (pupils may not create in the folder for now):
  # the lines wait in the pupil's state folder and arrive once at the next start.
  chmod 3751 "$real"
  run_drills "$an" pc6 2 5
  grep -q "wachten in .*wachtrij-pc6.csv" "$tmp/err" || fail "the held-up lines were not said to wait: $(cat "$tmp/err")"
  [ "$(lines_of "$an" | grep -c ';pc6;')" -eq 0 ] || fail "lines reached a folder that took none"
  chmod 3753 "$real"
  as "$an" pc6 -- $(program "$an") - 0 0 || fail "start on pc6"
  as "$an" pc6 -- $(program "$an") - 0 0 || fail "second start on pc6"
  got=$(lines_of "$an" | awk -F';' '$3 == "pc6" { print $5 }' | sort | tr '\n' ' ')
  [ "$got" = "5 6 " ] || fail "held-up lines: not once each after the next start: $got"
  echo "ok  SIGTERM while the delivery is held up: the lines arrive once at the next start"

  # 8. Extra time: the school gives bert 121 seconds at half the fall. His line carries them,
  # everyone else's the usual 61 and 100; a file begun before these columns is still read;
  # the overview (the teacher's computer has the school's file too) shows bert's drill apart,
  # marked, and carl's line that claims extra time the school does not give him among his
  # ordinary drills, told in words.
  [ "$mode" = local ] || return 0
  printf '[extra-tijd]\nleerling/%s=121 50\n' "$bert" >>"$tmp/xdg/$bert/Rekenregen/Rekenregen.conf"
  printf '[extra-tijd]\nleerling/%s=121 50\n' "$bert" >>"$machine_file"
  run_drills "$bert" pc7 1 6
  # The drill's length and fall come before the last column, what went wrong.
  lines_of "$bert" | grep -q ';pc7;DH + DH;6;.*;121;50;[^;]*$' || fail "bert's line lacks his extra time: $(lines_of "$bert")"
  lines_of "$an" | grep -v ';121;50;[^;]*$' | grep -qv ';61;100;[^;]*$' && fail "a usual drill without 61;100: $(lines_of "$an")"
  as "$carl" -- sh -c "printf 'datum;tijd;computer;oefening;juist;beoordeling\n2026-03-02;09:00:00;pc9;DH + DH;4;Dat is te traag\n' >'$(view "$carl")/$carl@pc9.csv'"
  as "$carl" -- sh -c "printf '2026-03-02;09:00:00;pc10;DH + DH;2;Dat is te traag;121;50\n' >'$(view "$carl")/$carl@pc10.csv'"
  as "$teacher" -- "$overview" --overzicht "$(view "$teacher")" >"$tmp/table" 2>"$tmp/warnings" || fail "overview: $(cat "$tmp/warnings")"
  awk -v who="$bert" '$0 == who { found = 1; next } found && /^  DH \+ DH \(extra tijd: 121 s, val 50 %\)/ { print $(NF-4); exit }' \
    "$tmp/table" | grep -qx 1 || fail "overview: bert's drill with extra time is not shown apart: $(cat "$tmp/table")"
  awk -v who="$carl" '$0 == who { found = 1; next } found && /DH \+ DH/ { print $4; exit }' "$tmp/table" \
    | grep -qx 6 || fail "overview: carl's older file, or his line with extra time, is not read among his usual drills: $(cat "$tmp/table")"
  grep -q "extra tijd" <(awk -v who="$carl" '$0 == who { found = 1; next } found && /^[^ ]/ { exit } found' "$tmp/table") \
    && fail "overview: carl's drill shows extra time the school does not give him: $(cat "$tmp/table")"
  grep -q "$carl@pc10.csv .*geeft $carl geen extra tijd" "$tmp/warnings" \
    || fail "overview: carl's line with extra time not told: $(cat "$tmp/warnings")"
  echo "ok  extra time: recorded with each line, an older file still read, shown apart in the overview where the school gives it"
}

# ---- A local folder ------------------------------------------------------------------------
folder="$tmp/local/verslag"
real=$folder
overview="$tmp/bin/rekenregen"
cmake --build build -j2 --target rekenregen >/dev/null
cp build/rekenregen "$tmp/bin/"
mkdir -p "$tmp/local"
scenario local "a local folder"

# Lines written while the folder is missing reach it after the program was closed and
# started again.
mv "$folder" "$tmp/local/weg"
run_drills "$bert" pc1 1 41
[ ! -e "$folder" ] || fail "the missing folder was made"
mv "$tmp/local/weg" "$folder"
[ "$(lines_of "$bert" | grep -c ';41;')" -eq 0 ] || fail "a line reached a folder that was not there"
as "$bert" pc1 -- $(program "$bert") - 0 0
[ "$(lines_of "$bert" | grep -c ';41;')" -eq 1 ] || fail "the waiting line did not arrive once at the next start"
echo "ok  a line written while the folder was missing arrives once at the next start"

# ---- A network share: sshfs to our own sshd on 127.0.0.1 -------------------------------------
for user in "$teacher" "${pupils[@]}"; do
  rm -rf "/home/$user/.local/state/rekenregen"
done
mkdir -p "$tmp/sshd/keys" "$tmp/share"
ssh-keygen -q -t ed25519 -N '' -f "$tmp/sshd/host_key"
for user in "$teacher" "${pupils[@]}" "$everyone"; do
  ssh-keygen -q -t ed25519 -N '' -f "$tmp/sshd/client_$user"
  cp "$tmp/sshd/client_$user.pub" "$tmp/sshd/keys/$user"
done
chmod 755 "$tmp/sshd" "$tmp/sshd/keys"
# free_port: a port on 127.0.0.1 that nothing listens on.
free_port() {
  local candidate
  for candidate in $(shuf -i 20000-60000 -n 50); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then echo "$candidate"; return 0; fi
  done
  return 1
}
port=$(free_port) || fail "no free port for sshd"
cat >"$tmp/sshd/config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $tmp/sshd/host_key
PidFile $tmp/sshd/sshd.pid
AuthorizedKeysFile $tmp/sshd/keys/%u
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
AllowUsers $teacher ${pupils[*]} $everyone
Subsystem sftp internal-sftp
EOF
if [ ! -d /run/sshd ]; then mkdir -p /run/sshd; chmod 755 /run/sshd; made_run_sshd=1; fi
/usr/sbin/sshd -D -e -f "$tmp/sshd/config" 2>"$tmp/sshd/log" &
sshd_pid=$!
wait_for 30 "sshd on 127.0.0.1:$port" bash -c "exec 3<>/dev/tcp/127.0.0.1/$port"

real="$tmp/share/verslag"
chmod 755 "$tmp/share"
# Each user mounts the share with their own key, as the school's login would: the server
# acts as that user. Only that user reaches the mount point; the record folder is inside the
# share, never its mount point.
sshfs_for() {
  sshfs -o "port=$port,IdentityFile=$tmp/sshd/client_$1,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,allow_other" \
    "$1@127.0.0.1:$tmp/share" "$2" || fail "sshfs for $1: $(tail -5 "$tmp/sshd/log")"
  mounts+=("$2")
  wait_for 30 "the share mounted for $1" mountpoint -q "$2"
}
for user in "$teacher" "${pupils[@]}"; do
  install -d -o "$user" -g "$(id -g "$user")" -m 700 "$tmp/mnt/$user" "$tmp/mnt/$user/share"
  sshfs_for "$user" "$tmp/mnt/$user/share"
done
scenario share "a FUSE network share (sshfs over 127.0.0.1:$port)"

# ---- The network goes away ---------------------------------------------------------------------
# got_lines FOLDER LOGIN HOST: the counts of that pupil's lines from that computer, in order.
got_lines() {
  find "$1" -maxdepth 1 -name "$2@*.csv" -type f -exec cat {} + | awk -F';' -v h="$3" '$3 == h { print $5 }' \
    | sort -n | tr '\n' ' '
}
has_lines() { [ "$(got_lines "$1" "$2" "$3")" = "$4" ]; }
# rounds_done FILE N: the program said "klaar" N times.
rounds_done() { [ "$(grep -cx klaar "$1")" -ge "$2" ]; }
# started_again SHARE_KIND USER HOST SERVER EXPECTED WHAT: two more starts hand over what
# waits; then the pupil's counts from that computer are EXPECTED, each once.
started_again() {
  local kind=$1 user=$2 host=$3 server=$4 expected=$5 what=$6 start
  for start in first second; do
    as "$user" "$host" -- $(program "$user" "$tmp/xdg-$kind") - 0 0 || fail "$kind: $start start after $what"
  done
  [ "$(got_lines "$server" "$user" "$host")" = "$expected" ] \
    || fail "$kind: $what lost or doubled lines: $(got_lines "$server" "$user" "$host") instead of $expected"
}
# two_rounds SHARE_KIND USER HOST COUNT FIRST: a program of two rounds of COUNT drills each, its
# first round done; $pid is the program.
two_rounds() {
  rm -f "$tmp/ga" "$tmp/gb"
  spawn "$2" "$3" -- $(program "$2" "$tmp/xdg-$1") "$tmp/ga,$tmp/gb" "$4" "$5" >"$tmp/out" 2>"$tmp/err"
  pid=$!
  helpers+=("$pid")
  touch "$tmp/ga"
  wait_for 120 "$2's first drills" rounds_done "$tmp/out" 1
}
# dropped SHARE_KIND USER HOST FIRST SERVER: a program runs while its share is killed under it; the
# lines of then wait, said so, and arrive once after the share is back and the next start.
dropped() {
  local kind=$1 user=$2 host=$3 first=$4 server=$5
  two_rounds "$kind" "$user" "$host" 2 "$first"
  wait_for 30 "$user's first lines on the $kind share" has_lines "$server" "$user" "$host" "$first $((first + 1)) "
  "break_$kind" "$user"
  touch "$tmp/gb"
  wait_for 120 "$user's drills without the share" rounds_done "$tmp/out" 2
  wait_for 30 "the lines said to wait" grep -q "wacht.* in .*wachtrij-$host.csv" "$tmp/err"
  kill -TERM "$pid"
  wait "$pid" || fail "$kind: $user ended with status $? after SIGTERM: $(cat "$tmp/err")"
  [ "$(got_lines "$server" "$user" "$host")" = "$first $((first + 1)) " ] \
    || fail "$kind: lines reached the share while it was away: $(got_lines "$server" "$user" "$host")"
  "mend_$kind" "$user"
  started_again "$kind" "$user" "$host" "$server" "$first $((first + 1)) $((first + 2)) $((first + 3)) " \
    "the share killed mid-session"
  echo "ok  $kind: the share killed under a running program, 4 lines: none lost, none doubled"
}
# late SHARE_KIND USER HOST FIRST SERVER: the program starts before the share is mounted.
late() {
  local kind=$1 user=$2 host=$3 first=$4 server=$5
  "unmount_$kind" "$user"
  run_drills_with "$tmp/xdg-$kind" "$user" "$host" 1 "$first"
  grep -q "wacht in .*wachtrij-$host.csv" "$tmp/err" || fail "$kind: the line was not said to wait: $(cat "$tmp/err")"
  "mount_$kind" "$user"
  started_again "$kind" "$user" "$host" "$server" "$first " "a share mounted after the start"
  echo "ok  $kind: a share mounted only after the program started: the line arrives once"
}
# unreadable SHARE_KIND USER HOST FIRST SERVER: the queue's state cannot be read: nothing goes
# over and the program says why; readable again, every line is there once.
unreadable() {
  local kind=$1 user=$2 host=$3 first=$4 server=$5 state
  state="/home/$user/.local/state/rekenregen/wachtrij-$host.stand"
  run_drills_with "$tmp/xdg-$kind" "$user" "$host" 1 "$first"
  chmod 000 "$state"
  run_drills_with "$tmp/xdg-$kind" "$user" "$host" 1 $((first + 1))
  grep -q "stand van de wachtrij.*niet te lezen" "$tmp/err" || fail "$kind: the unreadable state was not told: $(cat "$tmp/err")"
  [ "$(got_lines "$server" "$user" "$host")" = "$first " ] \
    || fail "$kind: lines went over without a readable state: $(got_lines "$server" "$user" "$host")"
  chmod 600 "$state"
  started_again "$kind" "$user" "$host" "$server" "$first $((first + 1)) " "an unreadable state"
  echo "ok  $kind: an unreadable queue state hands nothing over, says so, and doubles nothing"
}
# run_drills_with SCHOOL USER HOST COUNT FIRST: run_drills with the school's files below SCHOOL.
run_drills_with() {
  local school=$1 user=$2 host=$3 count=$4 first=$5 pid
  rm -f "$tmp/go-now"
  touch "$tmp/go-now"
  spawn "$user" "$host" -- $(program "$user" "$school") "$tmp/go-now" "$count" "$first" >"$tmp/out" 2>"$tmp/err"
  pid=$!
  helpers+=("$pid")
  wait_for 120 "$user on $host: $count drills" rounds_done "$tmp/out" 1
  kill -TERM "$pid"
  wait "$pid" || fail "$user on $host ended with status $? after SIGTERM: $(cat "$tmp/err")"
}

# ended PID: the process and every thread of it are gone (a zombie waiting to be reaped counts
# as gone; a thread held in the kernel by a share does not).
ended() { ! grep -qv '^[0-9]* (.*) Z ' /proc/"$1"/task/*/stat 2>/dev/null; }
# hung SHARE_KIND USER HOST FIRST SERVER: the share's server stops (SIGSTOP) under a running
# program, which then finishes a drill and is ended: it ends within its end's wait, says the
# line waits, and the line arrives once after the server goes on and the next start.
hung() {
  local kind=$1 user=$2 host=$3 first=$4 server=$5 start took
  two_rounds "$kind" "$user" "$host" 1 "$first"
  wait_for 30 "$user's first line on the $kind share" has_lines "$server" "$user" "$host" "$first "
  "stop_$kind" "$user"
  touch "$tmp/gb"
  wait_for 120 "$user's drill with the server stopped" rounds_done "$tmp/out" 2
  start=$(date +%s%N)
  kill -TERM "$pid"
  wait_for 30 "the program ending while its share hangs" ended "$pid"
  took=$((($(date +%s%N) - start) / 1000000))
  wait "$pid" || fail "$kind: $user ended with status $? after SIGTERM with the server stopped: $(cat "$tmp/err")"
  grep -q "antwoordt niet.*wachten in .*wachtrij-$host.csv" "$tmp/err" \
    || fail "$kind: the line was not said to wait: $(cat "$tmp/err")"
  "cont_$kind" "$user"
  [ "$took" -le 5000 ] || fail "$kind: the program took ${took} ms to end with the server stopped"
  started_again "$kind" "$user" "$host" "$server" "$first $((first + 1)) " "the server stopped mid-session"
  echo "ok  $kind: the server stopped under a running program: ended ${took} ms after SIGTERM, the line arrives once"
}
# full_home SHARE_KIND USER HOST FIRST SERVER: as dropped, with the pupil's home folder full:
# the lines go straight to the share, and those made while it is away are in the record once,
# or said to be lost with the program's end; none twice.
full_home() {
  local kind=$1 user=$2 host=$3 first=$4 server=$5 state got
  state=/home/$user/.local/state
  install -d -o "$user" -m 700 "/home/$user/.local" "$state"
  mount -t tmpfs -o size=64k,mode=0700,uid="$(id -u "$user")" tmpfs "$state"
  mounts+=("$state")
  install -d -o "$user" -m 700 "$state/rekenregen"
  dd if=/dev/zero of="$state/vol" bs=4k count=100 2>/dev/null || true
  two_rounds "$kind" "$user" "$host" 2 "$first"
  wait_for 30 "$user's first lines on the $kind share with a full home" has_lines "$server" "$user" "$host" "$first $((first + 1)) "
  grep -q "rechtstreeks" "$tmp/err" || fail "$kind: a full home folder was not told: $(cat "$tmp/err")"
  "break_$kind" "$user"
  touch "$tmp/gb"
  wait_for 120 "$user's drills without the share" rounds_done "$tmp/out" 2
  kill -TERM "$pid"
  wait "$pid" || fail "$kind: $user ended with status $? after SIGTERM: $(cat "$tmp/err")"
  "mend_$kind" "$user"
  got=$(got_lines "$server" "$user" "$host")
  case "$got" in
    "$first $((first + 1)) ") grep -q "2 regels gaan verloren" "$tmp/err" || fail "$kind: lines missing, not told: $(cat "$tmp/err")" ;;
    "$first $((first + 1)) $((first + 2)) $((first + 3)) ") ;;
    *) fail "$kind: a full home folder: lines lost or doubled: $got" ;;
  esac
  umount "$state"
  echo "ok  $kind: the share killed under a program with a full home folder: each line once, or told lost at the end"
}

# sshfs: each user's own mount of the share; killed by ending the user's sessions in sshd
# (sshfs then unmounts itself). The school's files name the folder inside each user's mount.
for user in "${pupils[@]}"; do school_file "$tmp/xdg-sshfs" "$user" "$tmp/mnt/$user/share/verslag"; done
break_sshfs() {
  local session uid
  uid=$(id -u "$1")
  # The connection's two processes: sshd's privileged one and the user's, which holds it.
  for session in $(ps -o pid= --ppid "$sshd_pid"); do
    if ps -o uid= --ppid "$session" | grep -qw "$uid"; then
      kill -KILL "$session" $(ps -o pid= --ppid "$session")
    fi
  done
  wait_for 30 "sshfs of $1 unmounting itself" bash -c "! mountpoint -q '$tmp/mnt/$1/share'"
  [ -z "$(ls -A "$tmp/mnt/$1/share")" ] || fail "the mount point holds something: $(ls -A "$tmp/mnt/$1/share")"
}
mend_sshfs() { mountpoint -q "$tmp/mnt/$1/share" || sshfs_for "$1" "$tmp/mnt/$1/share"; }
# The processes of the user's sshfs connection in sshd.
sshd_session_of() {
  local session uid
  uid=$(id -u "$1")
  for session in $(ps -o pid= --ppid "$sshd_pid"); do
    if ps -o uid= --ppid "$session" | grep -qw "$uid"; then echo "$session" $(ps -o pid= --ppid "$session"); fi
  done
}
stop_sshfs() { stopped=$(sshd_session_of "$1"); [ -n "$stopped" ] || fail "no sshd session of $1"; kill -STOP $stopped; }
cont_sshfs() { kill -CONT $stopped; }
unmount_sshfs() { fusermount3 -u "$tmp/mnt/$1/share"; }
mount_sshfs() { mend_sshfs "$1"; }
dropped sshfs "$an" pc7 71 "$real"
hung sshfs "$an" pc10 111 "$real"
full_home sshfs "$bert" pc11 121 "$real"
# Mounted late, at the mount point of an earlier set-up: the record folder itself, a local
# folder made as the share's (3753, root, the teachers), beneath it. That folder lacks the mark.
install -d -o root -g "$group" -m 3753 "$tmp/mnt/$bert/oud"
school_file "$tmp/xdg-oud" "$bert" "$tmp/mnt/$bert/oud"
unmount_oud() { :; }
mount_oud() {
  sshfs -o "port=$port,IdentityFile=$tmp/sshd/client_$1,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,allow_other" \
    "$1@127.0.0.1:$real" "$tmp/mnt/$1/oud" || fail "sshfs for $1 at the old mount point"
  mounts+=("$tmp/mnt/$1/oud")
  wait_for 30 "the share mounted at the old mount point" mountpoint -q "$tmp/mnt/$1/oud"
}
late oud "$bert" pc7 81 "$real"
grep -q "merkteken" "$tmp/err" || fail "the unmarked folder under the mount point was not told: $(cat "$tmp/err")"
fusermount3 -u "$tmp/mnt/$bert/oud"
[ -z "$(find "$tmp/mnt/$bert/oud" -mindepth 1)" ] || fail "lines went into the folder under the mount point"
late sshfs "$carl" pc7 85 "$real"
unreadable sshfs "$carl" pc8 91 "$real"

# One account for everyone: the share is mounted once, as one account, for every pupil. The
# program cannot tell owners there: it records into <login>@<computer>.csv anyway, leaves no
# stray file and says once what then protects the record.
make_folder "$tmp/share/iedereen"
install -d -m 755 "$tmp/mnt/iedereen"
sshfs -o "port=$port,IdentityFile=$tmp/sshd/client_$everyone,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,allow_other" \
  "$everyone@127.0.0.1:$tmp/share" "$tmp/mnt/iedereen" || fail "sshfs with one account: $(tail -5 "$tmp/sshd/log")"
mounts+=("$tmp/mnt/iedereen")
wait_for 30 "the share mounted with one account" mountpoint -q "$tmp/mnt/iedereen"
# one_account KIND SERVER LABEL: every pupil drills twice, then once more from another start
# (their file is there then, shown as another account's).
one_account() {
  local kind=$1 server=$2 label=$3 told pupil first
  for pupil in "${pupils[@]}"; do
    for first in 51 53; do
      run_drills_with "$tmp/xdg-$kind" "$pupil" pc9 $([ "$first" = 51 ] && echo 2 || echo 1) "$first"
      told=$(grep -c "toont elk bestand als van één account" "$tmp/err" || true)
      [ "$told" -eq 1 ] || fail "$kind: what protects the record was told $told times: $(cat "$tmp/err")"
      if grep -q "niet afgeleverd" "$tmp/err"; then fail "$kind: $pupil's lines did not go over: $(cat "$tmp/err")"; fi
    done
    [ "$(got_lines "$server" "$pupil" pc9)" = "51 52 53 " ] || fail "$kind: $pupil's lines: $(got_lines "$server" "$pupil" pc9)"
  done
  [ -z "$(find "$server" -name '*~*')" ] || fail "$kind: stray files: $(find "$server" -name '*~*')"
  echo "ok  $label: every pupil's lines arrive in <login>@<computer>.csv, no stray file, what protects the record told once"
}
for user in "${pupils[@]}"; do school_file "$tmp/xdg-een" "$user" "$tmp/mnt/iedereen/iedereen"; done
one_account een "$tmp/share/iedereen" "sshfs with one account for everyone"
find "$tmp/share/iedereen" -name '*.csv' -printf '%u\n' | sort -u | grep -qx "$everyone" \
  || fail "the one-account share: files of $(find "$tmp/share/iedereen" -name '*.csv' -printf '%u ')"

# ---- A Samba share --------------------------------------------------------------------------
# Debian's samba serves a folder on 127.0.0.1, set up as the README advises: inherit owner off,
# create mask 0640, case sensitive (a pupil who may not list the folder can create a file in it
# only when Samba need not search it for the name in other cases), and no force group (it would
# make every pupil a member of the teachers' group, which may not write the folder; the folder's
# set-group-ID bit gives each file the teachers' group). Every user mounts it with their own account,
# through the kernel's CIFS client where it has one, else through smbnetfs (FUSE).
smb=$tmp/samba
mkdir -p "$smb/run" "$smb/lock" "$smb/state" "$smb/cache" "$smb/private" "$tmp/smbshare" "$tmp/smnt"
chmod 755 "$tmp/smbshare" "$tmp/smnt"
make_folder "$tmp/smbshare/verslag"
smbport=$(free_port) || fail "no free port for smbd"
cat >"$smb/smb.conf" <<CONF
[global]
  server role = standalone server
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = $smbport
  disable netbios = yes
  map to guest = never
  pid directory = $smb/run
  lock directory = $smb/lock
  state directory = $smb/state
  cache directory = $smb/cache
  private dir = $smb/private
  ncalrpc dir = $smb/run/ncalrpc
  log file = $smb/log.%m
  passdb backend = tdbsam:$smb/private/passdb.tdb
  load printers = no
  printing = bsd
  printcap name = /dev/null
[rekenregen]
  path = $tmp/smbshare
  read only = no
  inherit owner = no
  create mask = 0640
  case sensitive = yes
CONF
for user in "$teacher" "${pupils[@]}"; do
  printf 'geheim-%s\ngeheim-%s\n' "$user" "$user" | smbpasswd -c "$smb/smb.conf" -s -a "$user" >/dev/null
done
start_smbd() {
  # In a process group of its own: smbd ends its whole group when it ends.
  smbd -F -s "$smb/smb.conf" --debug-stdout >>"$smb/smbd.log" 2>&1 &
  smbd_pid=$!
  wait_for 30 "smbd on 127.0.0.1:$smbport" bash -c "exec 3<>/dev/tcp/127.0.0.1/$smbport"
}
start_smbd
smb_client=smbnetfs
mkdir -p "$tmp/smnt/probe"
if mount -t cifs "//127.0.0.1/rekenregen" "$tmp/smnt/probe" \
  -o "port=$smbport,username=$teacher,password=geheim-$teacher,vers=3.0" 2>/dev/null; then
  smb_client=cifs
  umount "$tmp/smnt/probe"
fi
# smb_view USER: the record folder inside that user's mount of the share.
smb_view() {
  if [ "$smb_client" = cifs ]; then
    echo "$tmp/smnt/$1/verslag"
  else # smbnetfs shows the network as host[:port]/share
    echo "$tmp/smnt/$1/127.0.0.1:$smbport/rekenregen/verslag"
  fi
}
mount_smb() {
  install -d -m 755 "$tmp/smnt/$1"
  if [ "$smb_client" = cifs ]; then
    mount -t cifs "//127.0.0.1/rekenregen" "$tmp/smnt/$1" \
      -o "port=$smbport,username=$1,password=geheim-$1,vers=3.0,uid=$(id -u "$1"),forceuid" || fail "mount.cifs for $1"
  else
    mkdir -p "$smb/cfg/$1/.smb"
    printf '[global]\n  client min protocol = SMB2\n' >"$smb/cfg/$1/.smb/smb.conf"
    printf 'auth "%s" "geheim-%s"\nsmb_query_browsers "false"\nsmb_timeout 5000\n' "$1" "$1" >"$smb/cfg/$1/.smb/smbnetfs.conf"
    chmod -R go= "$smb/cfg/$1"
    HOME="$smb/cfg/$1" smbnetfs "$tmp/smnt/$1" -o "config=$smb/cfg/$1/.smb/smbnetfs.conf,allow_other" \
      >>"$smb/smbnetfs.log" 2>&1 || fail "smbnetfs for $1: $(tail -3 "$smb/smbnetfs.log")"
  fi
  mounts+=("$tmp/smnt/$1")
  wait_for 30 "the Samba share for $1" test -d "$(smb_view "$1")"
}
unmount_smb() { fusermount3 -u "$tmp/smnt/$1" 2>/dev/null || umount "$tmp/smnt/$1"; }
break_smb() { kill "$smbd_pid"; wait "$smbd_pid" 2>/dev/null || true; smbd_pid=; }
stop_smb() { stopped="$smbd_pid $(pgrep -P "$smbd_pid" | tr '\n' ' ')"; kill -STOP $stopped; }
cont_smb() { kill -CONT $stopped; }
# Back: the server again, and the user's mount made again, as a login does.
mend_smb() { start_smbd; unmount_smb "$1"; mount_smb "$1"; }
for user in "$teacher" "${pupils[@]}"; do mount_smb "$user"; done
for user in "$teacher" "${pupils[@]}"; do school_file "$tmp/xdg-smb" "$user" "$(smb_view "$user")"; done
echo "== the record on a Samba share (smbd on 127.0.0.1:$smbport, mounted with $smb_client)"

# The README's advice, as the server keeps the files: each pupil's own, the teachers' group,
# 0640; through the share no pupil lists the folder, nor reads, changes or deletes a
# classmate's file, and the teacher's overview counts every drill.
smbdir=$tmp/smbshare/verslag
rm -rf "$tmp/xdg-een"
cp -r "$tmp/xdg-smb" "$tmp/xdg-een"
one_account een "$smbdir" "Samba, shown as one account"
for pupil in "${pupils[@]}"; do
  stat -c '%U %G %a' "$smbdir/$pupil@pc9.csv" | grep -qx "$pupil $group 640" \
    || fail "Samba: $pupil's file on the server: $(stat -c '%U %G %a' "$smbdir/$pupil@pc9.csv")"
done
b=$(smb_view "$bert")
for attack in "ls '$b'" "cat '$b/$an@pc9.csv'" "echo x >>'$b/$an@pc9.csv'" "rm -f '$b/$an@pc9.csv'" \
  "mv '$b/$an@pc9.csv' '$b/weg.csv'"; do
  if as "$bert" -- sh -c "$attack" >/dev/null 2>&1; then fail "Samba: bert could: $attack"; fi
done
[ "$(got_lines "$smbdir" "$an" pc9)" = "51 52 53 " ] || fail "Samba: an's record changed under bert's attacks"
as "$teacher" -- "$overview" --overzicht "$(smb_view "$teacher")" >"$tmp/table" 2>"$tmp/warnings" \
  || fail "Samba: overview: $(cat "$tmp/warnings")"
# The mount shows no owners: the overview says so and names each record after its file.
grep -q "houdt geen eigenaars" "$tmp/warnings" || fail "Samba: the overview did not say the folder keeps no owners"
# Each record under the login in its file's name, as the client shows the name.
for pupil in "${pupils[@]}"; do
  awk -v who="$pupil" '$0 == who { found = 1; next } found && /DH \+ DH/ { print $4; exit }' "$tmp/table" \
    | grep -qx 3 || fail "Samba: the overview should count 3 drills of $pupil: $(cat "$tmp/table")"
done
echo "ok  Samba as the README advises: each pupil owns their file (group $group, 0640), no classmate reaches it, the teacher's overview counts every drill"
# The class as the README advises it: a group of the pupils' accounts; every member's drills
# are on the page.
klas=rrklas$id
groupadd -U "$(IFS=,; echo "${pupils[*]}")" "$klas"
as "$teacher" -- "$overview" --overzicht "$(smb_view "$teacher")" --klas "$klas" >"$tmp/table" 2>"$tmp/warnings" \
  || fail "Samba: overview of the class: $(cat "$tmp/warnings")"
groupdel "$klas"
for pupil in "${pupils[@]}"; do
  awk -v who="$pupil" '$0 == who { found = 1; next } found && /DH \+ DH/ { print $4; exit }' "$tmp/table" \
    | grep -qx 3 || fail "Samba: the class's overview should count 3 drills of $pupil: $(cat "$tmp/table")"
done
echo "ok  Samba, the overview of a class: every member's drills"
# One pupil makes 1001 files through his own mount: no classmate is hidden, and the warning
# says whose files were left unread.
as "$bert" -- sh -c "cd '$(smb_view "$bert")' && i=0 && while [ \$i -lt 1001 ]; do : >$bert@a\$i.csv || exit 1; i=\$((i + 1)); done" \
  || fail "Samba: bert could not make his files"
made=$(find "$smbdir" -maxdepth 1 -name "$bert@a*.csv" | wc -l)
[ "$made" -eq 1001 ] || fail "Samba: bert's 1001 files are $made on the server: $(ls "$smbdir" | head -5)"
as "$teacher" -- "$overview" --overzicht "$(smb_view "$teacher")" >"$tmp/table" 2>"$tmp/warnings" \
  || fail "Samba: overview: $(cat "$tmp/warnings")"
rm -f "$smbdir/$bert@a"*.csv
for pupil in "$an" "$carl"; do
  awk -v who="$pupil" '$0 == who { found = 1; next } found && /DH \+ DH/ { print $4; exit }' "$tmp/table" \
    | grep -qx 3 || fail "Samba: 1001 files of bert hid $pupil: $(cat "$tmp/table")"
done
grep -q "te veel bestanden van $bert" "$tmp/warnings" \
  || fail "Samba: bert's files left unread were not told: $(head -5 "$tmp/warnings"; head -3 "$tmp/table"; ls "$(smb_view "$teacher")" | head -5)"
echo "ok  Samba: 1001 files of one pupil hide no classmate"
# A teacher's copy of a school's folder: 110 children on 10 computers each, every file the
# copier's.
mkdir -p "$tmp/kopie"
for child in $(seq 1 110); do
  for pc in $(seq 1 10); do
    printf 'datum;tijd;computer;oefening;juist;beoordeling;seconden;valsnelheid\n2026-03-02;09:00:00;pc%s;DH + DH;7;x;61;100\n' "$pc" \
      >"$tmp/kopie/kind$child@pc$pc.csv"
  done
done
"$overview" --overzicht "$tmp/kopie" >"$tmp/table" 2>"$tmp/warnings" || fail "the copy: overview: $(cat "$tmp/warnings")"
head -1 "$tmp/table" | grep -q "(110 kinderen)" || fail "the copy: $(head -1 "$tmp/table")"
echo "ok  a copied folder of 110 children on 10 computers shows 110 children"
dropped smb "$an" pc7 71 "$smbdir"
hung smb "$an" pc10 111 "$smbdir"
full_home smb "$bert" pc11 121 "$smbdir"
late smb "$bert" pc7 81 "$smbdir"
unreadable smb "$carl" pc8 91 "$smbdir"
# The machine's school file was there all along, and its folder is as it was.
grep -qF "$machine_folder" "$machine_conf" || fail "the machine's school file went away during the check"
[ "$(machine_state)" = "$machine_before" ] \
  || fail "the folder of the machine's school file was touched: $(diff <(echo "$machine_before") <(machine_state))"
echo "ok  the folder named by the machine's own school file was left untouched"

echo "Record checks passed."
