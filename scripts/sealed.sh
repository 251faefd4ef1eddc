# Sourced first by every check that runs the real program: the program reads the school's
# file at /etc/xdg/Rekenregen/Rekenregen.conf, and on a machine where a school set one up
# (a record folder, extra time) a check must neither be changed by it nor write into the
# school's record. Where the system allows a mount namespace, the check runs in one of its own
# in which that folder is empty; elsewhere it says that the machine's file may count.
if [ -z "${REKENREGEN_SEALED:-}" ]; then
  if unshare --mount --propagation private true 2>/dev/null; then
    exec env REKENREGEN_SEALED=1 unshare --mount --propagation private bash "$0" "$@"
  fi
  export REKENREGEN_SEALED=0
fi
if [ "$REKENREGEN_SEALED" = 1 ]; then
  # A copy of /etc/xdg in memory, seen by this check alone: the machine's other files stay
  # readable, Rekenregen's folder is empty, and a check may put a school's file of its own in
  # it without touching the machine.
  sealed_orig=$(mktemp -d)
  mount --bind /etc/xdg "$sealed_orig"
  mount -t tmpfs -o mode=755,size=16m rekenregen-sealed /etc/xdg
  cp -a "$sealed_orig"/. /etc/xdg/
  umount "$sealed_orig" && rmdir "$sealed_orig"
  rm -rf /etc/xdg/Rekenregen
  mkdir -m 755 /etc/xdg/Rekenregen
elif [ -e /etc/xdg/Rekenregen/Rekenregen.conf ]; then
  echo "note: no mount namespace here; the machine's /etc/xdg/Rekenregen/Rekenregen.conf may count" >&2
fi
