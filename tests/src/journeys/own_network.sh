#!/bin/sh
# Runs a command on a network of its own: started by `unshare -rn` (a new
# user and network namespace, open to a user without privileges), it brings
# up the namespace's loopback with a private address and a default route
# through it, so that a program that asks for its LAN address (a host's join
# code) gets one, and its UDP ports are the namespace's alone. Its X server
# is started inside too: an X client reaches its server by an abstract socket
# of the namespace.
set -e
ip link set lo up
ip addr add 10.78.0.1/24 dev lo
ip route add default dev lo src 10.78.0.1
exec "$@"
