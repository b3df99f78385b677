#!/usr/bin/env python3
"""Unity batches of a library's files that cannot change what any name means.

Merged into one unit, a file sees every name the files before it declared
and the headers they included. So two files share a batch only when neither
declares, at namespace scope (in an unnamed namespace, `static`, or plain),
a name the other one spells anywhere, and no header a later file brings in
spells a name an earlier file declared, or defines a variable that a header
of an earlier file defines. A file that puts a using-directive at
namespace scope may only end a batch; one that defines a macro or an
operator of its own compiles alone.

  unity_groups.py --size N --out GROUPS ROOT FILE...
      writes GROUPS, a line per batched file: "<batch> <file>", and
      GROUPS.headers, the project headers those files include
  unity_groups.py --verify GROUPS ROOT
      fails, saying which files and names, if the files of a batch in
      GROUPS no longer qualify (a file changed after the configure)
"""
import os
import re
import sys

IDENT = re.compile(r'[A-Za-z_]\w*')
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
HEADER_VARIABLE = re.compile(r'^\s*(?:inline\s+)?(?:static\s+)?(?:constexpr|const)\b[^;(){}=]*?\b([A-Za-z_]\w*)\s*(?:=|\{)', re.M)
DEFINE = re.compile(r'^[ \t]*#[ \t]*define\b', re.M)
DIRECTIVE = 'has a using-directive at namespace scope'
KEYWORDS = set('''alignas alignof asm auto bool break case catch char char8_t char16_t char32_t class
concept const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype
default delete do double dynamic_cast else enum explicit export extern false float for friend goto if
inline int long mutable namespace new noexcept nullptr operator private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch
template this thread_local throw true try typedef typeid typename union unsigned using virtual void
volatile wchar_t while final override std size_t'''.split())


def strip(text):
    """The text with comments, strings and character literals blanked
    (newlines kept), and preprocessor lines removed."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append('\n' * text.count('\n', i, j))
            i = j
        elif c == 'R' and text.startswith('"', i + 1) and not (i and (text[i - 1].isalnum() or text[i - 1] == '_')):
            k = text.find('(', i + 2)
            delim = ')' + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append('""' + '\n' * text.count('\n', i, j))
            i = j
        elif c == '"' or (c == "'" and not (i and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    lines = ''.join(out).split('\n')
    # Preprocessor lines (and their continuations) are not declarations.
    keep, cont = [], False
    for line in lines:
        pre = cont or line.lstrip().startswith('#')
        cont = pre and line.endswith('\\')
        keep.append('' if pre else line)
    return '\n'.join(keep)


def declared_name(head):
    """The unqualified name a namespace-scope statement declares, if any
    (None for a qualified definition such as `Class::Member(...)`)."""
    head = re.sub(r'\s+', ' ', head).strip()
    head = re.sub(r'^template ?<.*?> ?(?=[A-Za-z_])', '', head)
    m = re.match(r'(?:(?:inline|static|constexpr|const|extern|typename) )*(?:struct|class|union|enum(?: class| struct)?) ([A-Za-z_]\w*)', head)
    if m and '(' not in head.split(m.group(1))[0]:
        return [m.group(1)]
    m = re.match(r'using ([A-Za-z_]\w*) ?=', head)
    if m:
        return [m.group(1)]
    m = re.match(r'using (?:typename )?([\w:]+)', head)
    if m:
        return [m.group(1).split('::')[-1]]
    m = re.match(r'namespace ([A-Za-z_]\w*) ?=', head)
    if m:
        return [m.group(1)]
    # A function: the name before the first parenthesis of the declarator.
    m = re.search(r'(operator\s*[^\s(]+|~?[A-Za-z_][\w:]*)\s*\(', head)
    if m and '=' not in head[:m.start()]:
        name = m.group(1)
        if name.startswith('operator'):
            return ['operator']
        if '::' in name:
            return []
        return [name] if name not in KEYWORDS else []
    # Variables: the names before `=`, `{`, `[` or `,`.
    decl = re.split(r'[={]', head)[0]
    names = []
    for part in decl.split(','):
        ids = IDENT.findall(re.sub(r'\[.*', '', part))
        if ids and '::' not in part.split(ids[-1])[-2:][0][-2:]:
            if ids[-1] not in KEYWORDS:
                names.append(ids[-1])
    return names


def analyse(path):
    """(names the file declares at namespace scope, identifiers it spells,
    why it compiles alone or None)."""
    raw = open(path, encoding='utf-8', errors='replace').read()
    if DEFINE.search(raw):
        return set(), set(), 'defines a macro'
    text = strip(raw)
    tokens = set(IDENT.findall(text))
    names = set()
    # Scopes: 'ns' (a namespace), 'anon' (an unnamed one), 'other'.
    stack = []
    head = []
    i, n = 0, len(text)
    why = None
    while i < n:
        c = text[i]
        at_ns = all(s in ('ns', 'anon') for s in stack)
        if c == '{':
            h = ''.join(head).strip()
            if at_ns and re.fullmatch(r'(inline )?namespace ?', h):
                stack.append('anon')
                head = []
            elif at_ns and re.fullmatch(r'(inline )?namespace [\w:]+', h):
                stack.append('ns')
                head = []
            elif at_ns and re.fullmatch(r'extern ""', h):
                stack.append('ns')
                head = []
            else:
                if at_ns:
                    # A function body, a class, an initialiser: the head is
                    # the declaration; skip to the matching brace.
                    depth, j = 1, i + 1
                    while j < n and depth:
                        if text[j] == '{':
                            depth += 1
                        elif text[j] == '}':
                            depth -= 1
                        j += 1
                    body_is_function = ')' in h and not re.search(r'=\s*$', h) and not re.match(r'(template ?<.*?> ?)?(struct|class|union|enum)\b', h)
                    if body_is_function or re.match(r'(template ?<.*?> ?)?(struct|class|union|enum)\b', h):
                        for name in declared_name(h):
                            names.add(name)
                        if re.match(r'(.*\s)?enum\b(?! class| struct)', h):
                            names.update(IDENT.findall(text[i + 1:j - 1]))
                        head = []
                        i = j
                        # `struct X {...} x;` and `T v{...};` go on to their `;`
                        if not body_is_function:
                            head = ['struct ']
                        continue
                    head.append(text[i:j])
                    i = j
                    continue
                stack.append('other')
            i += 1
            continue
        if c == '}':
            if stack:
                stack.pop()
            head = []
            i += 1
            continue
        if c == ';' and at_ns:
            h = ''.join(head).strip()
            head = []
            if re.match(r'using namespace\b', h):
                why = DIRECTIVE
            elif h and h != 'struct' and not h.startswith('static_assert'):
                for name in declared_name(h):
                    names.add(name)
            i += 1
            continue
        if at_ns:
            head.append(c)
        i += 1
    if 'operator' in names:
        why = why or 'declares an operator'
    names.discard('operator')
    names.discard('main')
    return names, tokens, why


def header_closure(path, root, cache):
    """Project headers the file includes, directly or through others."""
    seen = set()
    todo = [path]
    while todo:
        f = todo.pop()
        if f in cache:
            incs = cache[f]
        else:
            try:
                raw = open(f, encoding='utf-8', errors='replace').read()
            except OSError:
                raw = ''
            incs = []
            for inc in INCLUDE.findall(raw):
                for base in (os.path.dirname(f), root):
                    cand = os.path.normpath(os.path.join(base, inc))
                    if os.path.isfile(cand):
                        incs.append(cand)
                        break
            cache[f] = incs
        for h in incs:
            if h not in seen:
                seen.add(h)
                todo.append(h)
    return seen


class Tree:
    def __init__(self, root):
        self.root = root
        self.includes = {}
        self.header_tokens = {}
        self.header_vars = {}
        self.files = {}

    def file(self, path):
        if path not in self.files:
            names, tokens, why = analyse(path)
            self.files[path] = (names, tokens, why, header_closure(path, self.root, self.includes))
        return self.files[path]

    def tokens_of_header(self, h):
        if h not in self.header_tokens:
            try:
                self.header_tokens[h] = set(IDENT.findall(strip(open(h, encoding='utf-8', errors='replace').read())))
            except OSError:
                self.header_tokens[h] = set()
        return self.header_tokens[h]

    def header_variables(self, h):
        """Variables a header defines with a value: two headers of a batch
        that define one name would clash."""
        if h not in self.header_vars:
            try:
                text = strip(open(h, encoding='utf-8', errors='replace').read())
            except OSError:
                text = ''
            self.header_vars[h] = set(HEADER_VARIABLE.findall(text))
        return self.header_vars[h]

    def clash(self, batch, path):
        """What keeps `path` from joining the end of `batch` (None: nothing)."""
        names, tokens, why, headers = self.file(path)
        before = set()
        for other in batch:
            before |= self.file(other)[3]
        later_headers = headers - before
        earlier_vars = {}
        for h in before:
            for v in self.header_variables(h):
                earlier_vars.setdefault(v, h)
        for h in later_headers:
            for v in self.header_variables(h) & set(earlier_vars):
                return '%s brings in %s, which defines %s as %s does' % (path, h, v, earlier_vars[v])
        for other in batch:
            o_names, o_tokens, _, o_headers = self.file(other)
            common = o_names & tokens
            if common:
                return '%s spells %s, declared by %s' % (path, ', '.join(sorted(common)), other)
            common = names & o_tokens
            if common:
                return '%s declares %s, spelt by %s' % (path, ', '.join(sorted(common)), other)
            for h in later_headers - o_headers:
                common = o_names & self.tokens_of_header(h)
                if common:
                    return '%s brings in %s, which spells %s declared by %s' % (path, h, ', '.join(sorted(common)), other)
        return None


def make_groups(tree, files, size):
    """Batches in the files' order (the order the unit includes them). A file
    with a using-directive may only end a batch: what it nominates is then
    seen by no file after it."""
    batches = []
    closed = set()
    for path in files:
        why = tree.file(path)[2]
        if why and why != DIRECTIVE:
            continue
        for k, batch in enumerate(batches):
            if k not in closed and len(batch) < size and tree.clash(batch, path) is None:
                batch.append(path)
                break
        else:
            k = len(batches)
            batches.append([path])
        if why == DIRECTIVE:
            closed.add(k)
    return [b for b in batches if len(b) > 1]


def problem_of(tree, batch, k):
    """Why the k-th file of a batch does not fit there (None: it does)."""
    why = tree.file(batch[k])[2]
    if why and not (why == DIRECTIVE and k == len(batch) - 1):
        return '%s %s' % (batch[k], why)
    return tree.clash(batch[:k], batch[k])


def main(args):
    if args[:1] == ['--verify']:
        groups_file, root = args[1], args[2]
        tree = Tree(root)
        batches = {}
        for line in open(groups_file, encoding='utf-8'):
            g, path = line.rstrip('\n').split(' ', 1)
            batches.setdefault(g, []).append(path)
        failed = False
        for g, batch in batches.items():
            for k in range(len(batch)):
                problem = problem_of(tree, batch, k)
                if problem:
                    print('unity batch %s: %s' % (g, problem), file=sys.stderr)
                    failed = True
        if failed:
            print('A library file no longer fits its unity batch: reconfigure (cmake) to batch it anew.',
                  file=sys.stderr)
        return 1 if failed else 0
    size = int(args[args.index('--size') + 1])
    out = args[args.index('--out') + 1]
    rest = [a for k, a in enumerate(args) if a not in ('--size', '--out') and args[k - 1] not in ('--size', '--out')]
    root, files = rest[0], rest[1:]
    tree = Tree(root)
    batches = make_groups(tree, files, size)
    with open(out, 'w', encoding='utf-8') as f:
        for k, batch in enumerate(batches):
            for path in batch:
                f.write('%d %s\n' % (k, path))
    # The headers the check reads: a change to one checks the batches again.
    headers = set()
    for batch in batches:
        for path in batch:
            headers |= tree.file(path)[3]
    with open(out + '.headers', 'w', encoding='utf-8') as f:
        for h in sorted(headers):
            f.write(h + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
