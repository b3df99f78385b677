#!/usr/bin/env python3
"""Which test files may share a unity batch, and why the others may not.

A test file may be merged with others only when all its code sits inside a
namespace named after the file (`namespace kvl::test::<stem> {`): a name it
uses is then looked up in its own file first, and one file's helper can never
stand in for another's. Code at file level outside such a namespace (an
unnamed namespace, a test, a using-directive) would be shared with the batch.

  unity_check.py FILE...           prints, one a line, the files that qualify
  unity_check.py --explain FILE... says for each other file why it does not
  unity_check.py --require FILE... fails, saying why, unless every file qualifies
  unity_check.py --wrap FILE...    names a file's outer namespaces after it
"""
import os
import re
import sys

from unity_groups import strip

NAMESPACE = re.compile(r'namespace\s+([A-Za-z_][\w:]*)\s*\{')


def stem_name(path):
    stem = re.sub(r'\W', '_', os.path.splitext(os.path.basename(path))[0])
    return stem if not stem[0].isdigit() else '_' + stem


def top_level_lines(text):
    """(line number, text) of each line that starts at brace depth 0, with
    comments, strings, character literals and preprocessor lines blanked."""
    out = []
    depth = 0
    for no, line in enumerate(strip(text).split('\n'), 1):
        if depth == 0:
            out.append((no, line))
        depth += line.count('{') - line.count('}')
    return out


def problems(path):
    """Why the file may not share a batch (empty: it may)."""
    text = open(path, encoding='utf-8').read()
    stem = stem_name(path)
    found = []
    wrapped = False
    for no, line in top_level_lines(text):
        s = line.strip()
        if not s or s.startswith(('#', '//', '/*', '}', '*')):
            continue
        m = NAMESPACE.match(s)
        if m and m.group(1).split('::')[-1] == stem:
            wrapped = True
            continue
        found.append('%s:%d: outside the file\'s namespace: %s' % (path, no, s[:60]))
    if not wrapped:
        found.insert(0, '%s: no namespace named %s' % (path, stem))
    return found


def wrap(path):
    """Names the file's outer namespaces after it, where that is all it needs."""
    text = open(path, encoding='utf-8').read()
    stem = stem_name(path)
    lines = text.split('\n')
    for no, line in top_level_lines(text):
        m = NAMESPACE.match(line)
        if m and m.group(1) != 'std' and not m.group(1).endswith('::' + stem):
            lines[no - 1] = line.replace(m.group(0), 'namespace %s::%s {' % (m.group(1), stem), 1)
    new = '\n'.join(lines)
    if new != text:
        open(path, 'w', encoding='utf-8').write(new)


def main(args):
    mode = None
    if args and args[0] in ('--explain', '--wrap', '--require'):
        mode, args = args[0], args[1:]
    failed = False
    for path in args:
        if mode == '--wrap':
            wrap(path)
            continue
        found = problems(path)
        if mode == '--explain':
            for p in found:
                print(p)
        elif mode == '--require':
            for p in found:
                print(p, file=sys.stderr)
            failed = failed or bool(found)
        elif not found:
            print(path)
    if failed:
        print('A file of a unity batch has code outside its own namespace: '
              'put it in one or reconfigure to compile the file alone.', file=sys.stderr)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
