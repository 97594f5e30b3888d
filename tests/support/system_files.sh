#!/bin/sh
# Prepares what some tests need from the system's side, which a Windows program cannot make for
# itself, under the folder given; "remove" takes it away again. Whatever this machine does not
# allow is left out, and the tests that need it say they were skipped.
#   small-disk/   a memory file system of 1 MiB of its own, to fill (needs root); one that a run
#                 ended midway left mounted is emptied first
#   unreadable/config/setting.xml, othercfg.xml, mycode.xml
#                 files that open but whose every read fails: links to the link speed of the
#                 loopback interface, which has none
set -u
root=$1
disk=$root/small-disk
unreadable=$root/unreadable/config
if [ "${2:-}" = remove ]; then
    if mountpoint -q "$disk" && ! umount "$disk"; then
        echo "system_files: the small disk $disk stays mounted" >&2
        exit 1
    fi
    exit 0
fi
mkdir -p "$disk" "$unreadable"
if mountpoint -q "$disk"; then
    if ! find "$disk" -xdev -mindepth 1 -delete; then
        echo "system_files: the small disk $disk left by an earlier run cannot be emptied" >&2
        exit 1
    fi
else
    mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null || true
fi
speed=/sys/class/net/lo/speed
rm -f "$unreadable"/*
if [ -e "$speed" ] && ! cat "$speed" >/dev/null 2>&1; then
    for name in setting.xml othercfg.xml mycode.xml; do ln -s "$speed" "$unreadable/$name"; done
fi
exit 0
