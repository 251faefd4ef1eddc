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
if [ "$REKENREGEN_SEALED" = 1 ] && [ -d /etc/xdg/Rekenregen ]; then
  mount -t tmpfs -o mode=755,size=64k rekenregen-sealed /etc/xdg/Rekenregen
elif [ -e /etc/xdg/Rekenregen/Rekenregen.conf ]; then
  echo "note: no mount namespace here; the machine's /etc/xdg/Rekenregen/Rekenregen.conf may count" >&2
fi
