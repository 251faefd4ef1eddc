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
tmp=$(mktemp -d /tmp/rekenregen-record.XXXXXX)
chmod 755 "$tmp"
made_run_sshd=0
sshd_pid=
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
  for user in "$teacher" "${pupils[@]}"; do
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
# program USER: the program as that user starts it, the school's configuration handed to it
# from that user's folder below (not the machine's /etc/xdg).
program() { echo "$tmp/bin/test_record" --drills "$tmp/xdg/$1"; }

# view USER: the folder as that user sees it (the share's mount of that user, or the folder).
view() { if [ "$mode" = share ]; then echo "$tmp/mnt/$1/verslag"; else echo "$folder"; fi; }

# The school's configuration names the folder, on every computer where the share is mounted
# (here: where each user's mount is). A pupil's option or setting cannot move it.
configure() {
  local user
  for user in "$teacher" "${pupils[@]}"; do
    mkdir -p "$tmp/xdg/$user/Rekenregen"
    printf '[verslag]\nmap="%s"\n' "$(view "$user")" >"$tmp/xdg/$user/Rekenregen/Rekenregen.conf"
  done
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
  install -d -o root -g "$group" -m 3753 "$real"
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
for user in "$teacher" "${pupils[@]}"; do
  ssh-keygen -q -t ed25519 -N '' -f "$tmp/sshd/client_$user"
  cp "$tmp/sshd/client_$user.pub" "$tmp/sshd/keys/$user"
done
chmod 755 "$tmp/sshd" "$tmp/sshd/keys"
port=
for candidate in $(shuf -i 20000-60000 -n 50); do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || fail "no free port for sshd"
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
AllowUsers $teacher ${pupils[*]}
Subsystem sftp internal-sftp
EOF
if [ ! -d /run/sshd ]; then mkdir -p /run/sshd; chmod 755 /run/sshd; made_run_sshd=1; fi
/usr/sbin/sshd -D -e -f "$tmp/sshd/config" 2>"$tmp/sshd/log" &
sshd_pid=$!
wait_for 30 "sshd on 127.0.0.1:$port" bash -c "exec 3<>/dev/tcp/127.0.0.1/$port"

real="$tmp/share/verslag"
install -d -o root -g "$group" -m 3753 "$real"
# Each user mounts the share with their own key, as the school's login would: the server
# acts as that user. Only that user reaches the mount point.
for user in "$teacher" "${pupils[@]}"; do
  install -d -o "$user" -g "$(id -g "$user")" -m 700 "$tmp/mnt/$user"
  install -d -o "$user" -g "$(id -g "$user")" -m 700 "$tmp/mnt/$user/verslag"
  sshfs -o "port=$port,IdentityFile=$tmp/sshd/client_$user,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,allow_other" \
    "$user@127.0.0.1:$real" "$tmp/mnt/$user/verslag" || fail "sshfs for $user: $(tail -5 "$tmp/sshd/log")"
  mounts+=("$tmp/mnt/$user/verslag")
  wait_for 30 "the share mounted for $user" mountpoint -q "$tmp/mnt/$user/verslag"
done
scenario share "a FUSE network share (sshfs over 127.0.0.1:$port)"

# The machine's school file was there all along, and its folder is as it was.
grep -qF "$machine_folder" "$machine_conf" || fail "the machine's school file went away during the check"
[ "$(machine_state)" = "$machine_before" ] \
  || fail "the folder of the machine's school file was touched: $(diff <(echo "$machine_before") <(machine_state))"
echo "ok  the folder named by the machine's own school file was left untouched"

echo "Record checks passed."
