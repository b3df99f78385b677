#!/bin/sh
# Runs a compile through the compiler cache (its path is the first argument).
#
# The precompiled headers are cached only with these sloppinesses: their own
# defines and the time macros are not looked into.
#
# A precompiled header is looked up by the exact bytes of every file it read
# (the compiler's dependency list), never by its preprocessed text. That text
# leaves comments out, so a header made before a comment of one of its
# headers changed would be taken for the new one; the compiler, seeing that
# header's bytes differ from those it was made from, would read it a second
# time and fail on every definition in it. Other compiles keep the cache's
# usual lookup, which finds entries made in other checkouts.
CCACHE_SLOPPINESS=pch_defines,time_macros
export CCACHE_SLOPPINESS
cache=$1
shift
for arg in "$@"; do
  if [ "$arg" = c++-header ]; then
    CCACHE_DEPEND=1
    export CCACHE_DEPEND
    break
  fi
done
exec "$cache" "$@"
