// Registration scripts: tokenizer, parser into a tree of entries, and the
// two walks (register, unregister) that turn the tree into registry steps.
#include "rgs_plan.h"

#include <vector>

// Folds only 'A'..'Z' to lower case before comparing; adding 32 maps 'A' (65) to 'a' (97). So
// "HKCR" and "hkcr" match, while any other byte, including bytes of UTF-8 sequences, must be equal
// as it stands.
bool RgsSameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

namespace {

// One lexical unit, with the line it starts on for error messages. For Word and Quoted tokens,
// `text` already has its %NAME% variables replaced.
struct Token {
    enum Kind { Word, Quoted, Open, Close, Equals } kind;
    std::string text;
    int line;
};

// One key or named value of the script. A key may carry a mark, a default text and children. A
// 'val' entry has a name and a text but never children.
struct Entry {
    enum Mark { None, NoRemove, ForceRemove, Delete } mark = None;
    bool isValue = false;  // a 'val' entry
    std::string name;
    bool hasText = false;
    std::string text;
    std::vector<Entry> children;
};

class Parser {
public:
    Parser(std::string_view script, std::span<const RgsVariable> vars) : src_(script), vars_(vars)
    {
    }

    // Builds one root Entry per HKCR block, in script order. The first error stops the run and
    // leaves its message in Error().
    bool Run(std::vector<Entry>* roots)
    {
        if (!Tokenize())
            return false;
        while (pos_ < tokens_.size()) {
            const Token& t = tokens_[pos_];
            if (t.kind != Token::Word ||
                (!Same(t.text, "HKCR") && !Same(t.text, "HKEY_CLASSES_ROOT")))
                return Fail(t.line, "expected HKCR, found '" + t.text + "'");
            ++pos_;
            Entry root;
            root.mark = Entry::NoRemove;
            if (!Block(&root))
                return false;
            roots->push_back(std::move(root));
        }
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    static bool Same(std::string_view a, std::string_view b) { return RgsSameName(a, b); }

    bool Fail(int line, const std::string& what)
    {
        error_ = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    // Replaces each %NAME% with the value of the variable NAME, compared without case; if several
    // variables match, the last one in `vars_` wins. %% becomes one '%'. The scan resumes after
    // the closing '%', so a substituted value is never scanned again: with MODULE = "a%b",
    // "%MODULE%" gives "a%b".
    bool Substitute(std::string_view raw, int line, std::string* out)
    {
        out->clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%') {
                out->push_back(raw[i]);
                continue;
            }
            size_t end = raw.find('%', i + 1);
            if (end == std::string_view::npos)
                return Fail(line, "unmatched '%'");
            std::string_view name = raw.substr(i + 1, end - i - 1);
            if (name.empty()) {
                out->push_back('%');
            } else {
                const RgsVariable* found = nullptr;
                for (const RgsVariable& v : vars_)
                    if (Same(v.name, name))
                        found = &v;
                if (!found)
                    return Fail(line, "unknown variable %" + std::string(name) + "%");
                out->append(found->value);
            }
            i = end;
        }
        return true;
    }

    static bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // Substitutes variables in words and quoted texts as they are tokenized, before any parsing,
    // so a variable can supply a key name. `line` also counts newlines inside quoted text, and
    // each token keeps the line it starts on.
    bool Tokenize()
    {
        int line = 1;
        size_t i = 0;
        while (i < src_.size()) {
            char c = src_[i];
            if (c == '\n')
                ++line;
            if (Space(c)) {
                ++i;
                continue;
            }
            Token t{Token::Word, {}, line};
            // Inside quotes a doubled quote is one literal quote: 'it''s' gives it's. Substitution
            // runs on the unquoted text.
            if (c == '\'') {
                std::string raw;
                size_t j = i + 1;
                for (;; ++j) {
                    if (j >= src_.size())
                        return Fail(line, "unterminated quoted text");
                    if (src_[j] == '\n')
                        ++line;
                    if (src_[j] == '\'') {
                        if (j + 1 < src_.size() && src_[j + 1] == '\'') {
                            raw.push_back('\'');
                            ++j;
                            continue;
                        }
                        break;
                    }
                    raw.push_back(src_[j]);
                }
                t.kind = Token::Quoted;
                if (!Substitute(raw, t.line, &t.text))
                    return false;
                i = j + 1;
            } else if (c == '=') {
                t.kind = Token::Equals;
                t.text = "=";
                ++i;
            } else if ((c == '{' || c == '}') && (i + 1 == src_.size() || Space(src_[i + 1]))) {
                t.kind = c == '{' ? Token::Open : Token::Close;
                t.text = std::string(1, c);
                ++i;
            } else {
                size_t j = i;
                while (j < src_.size() && !Space(src_[j]) && src_[j] != '=' && src_[j] != '\'')
                    ++j;
                if (!Substitute(src_.substr(i, j - i), line, &t.text))
                    return false;
                i = j;
            }
            tokens_.push_back(std::move(t));
        }
        // Kept so that errors found past the last token still report a line.
        endLine_ = line;
        return true;
    }

    const Token* Peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
    int LineHere() const { return pos_ < tokens_.size() ? tokens_[pos_].line : endLine_; }

    // '{' entry* '}' into parent->children.
    bool Block(Entry* parent)
    {
        const Token* t = Peek();
        if (!t || t->kind != Token::Open)
            return Fail(LineHere(), "expected '{'");
        ++pos_;
        // Entries are read until the matching '}'. Nested blocks recurse through ParseEntry, so
        // reaching the end of input at any depth fails with "missing '}'".
        for (;;) {
            t = Peek();
            if (!t)
                return Fail(endLine_, "missing '}'");
            if (t->kind == Token::Close) {
                ++pos_;
                return true;
            }
            Entry e;
            if (!ParseEntry(&e))
                return false;
            parent->children.push_back(std::move(e));
        }
    }

    bool Name(std::string* out)
    {
        const Token* t = Peek();
        if (!t || (t->kind != Token::Word && t->kind != Token::Quoted))
            return Fail(LineHere(), "expected a name");
        // Empty names and names containing a backslash are refused because paths are built by
        // joining names with backslashes; "a\b" would name a nested key. Quoting does not lift
        // this rule.
        if (t->text.empty() || t->text.find('\\') != std::string::npos)
            return Fail(t->line, "invalid key or value name '" + t->text + "'");
        *out = t->text;
        ++pos_;
        return true;
    }

    // '=' type text
    bool Assignment(Entry* e)
    {
        ++pos_;  // '='
        const Token* type = Peek();
        if (!type || type->kind != Token::Word)
            return Fail(LineHere(), "expected a value type");
        int line = type->line;
        // Only 's' and 'd' are accepted, in either case. A 'd' text must be one or more ASCII
        // digits, with no sign or spaces, and it is stored as text, not converted.
        bool number = Same(type->text, "d");
        if (!number && !Same(type->text, "s"))
            return Fail(line, "unsupported value type '" + type->text + "'");
        ++pos_;
        const Token* text = Peek();
        if (!text || text->kind != Token::Quoted)
            return Fail(LineHere(), "expected a quoted value");
        if (number) {
            std::string_view s = text->text;
            bool digits = !s.empty();
            for (char c : s)
                digits = digits && c >= '0' && c <= '9';
            if (!digits)
                return Fail(text->line, "invalid number '" + text->text + "'");
        }
        e->hasText = true;
        e->text = text->text;
        ++pos_;
        return true;
    }

    bool ParseEntry(Entry* e)
    {
        const Token* t = Peek();
        // val, NoRemove, ForceRemove and Delete are keywords only as bare words, so a quoted
        // 'Delete' is an ordinary key name. Peek() cannot be null here because Block checked it
        // before calling.
        if (t->kind == Token::Word) {
            if (Same(t->text, "val")) {
                ++pos_;
                e->isValue = true;
                if (!Name(&e->name))
                    return false;
                t = Peek();
                if (!t || t->kind != Token::Equals)
                    return Fail(LineHere(), "expected '=' after value name");
                return Assignment(e);
            }
            if (Same(t->text, "NoRemove"))
                e->mark = Entry::NoRemove;
            else if (Same(t->text, "ForceRemove"))
                e->mark = Entry::ForceRemove;
            else if (Same(t->text, "Delete"))
                e->mark = Entry::Delete;
            // The keyword is consumed only when it matched a mark; otherwise the same word is read
            // as the key's name below.
            if (e->mark != Entry::None)
                ++pos_;
        }
        if (!Name(&e->name))
            return false;
        t = Peek();
        // A key may have a default value, a block, both or neither; the assignment must come
        // before the block.
        if (t && t->kind == Token::Equals && !Assignment(e))
            return false;
        t = Peek();
        if (t && t->kind == Token::Open)
            return Block(e);
        return true;
    }

    std::string_view src_;
    std::span<const RgsVariable> vars_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int endLine_ = 1;
    std::string error_;
};

// An empty parent gives the name alone, so top-level keys have no leading backslash: Join("",
// "CLSID") is "CLSID", and Join("CLSID", "X") is "CLSID\X".
std::string Join(const std::string& path, const std::string& name)
{
    return path.empty() ? name : path + "\\" + name;
}

// Emits steps in pre-order, creating each key and setting its default before its named values and
// subkeys. Delete yields only a DeleteTree and ignores the entry's default and children.
// ForceRemove yields DeleteTree and then CreateKey, so the key is rebuilt from nothing.
void Register(const std::string& parent, const Entry& e, std::vector<RgsStep>* plan)
{
    const std::string path = Join(parent, e.name);
    if (e.mark == Entry::Delete) {
        plan->push_back({RgsStep::DeleteTree, path, {}, {}});
        return;
    }
    if (e.mark == Entry::ForceRemove)
        plan->push_back({RgsStep::DeleteTree, path, {}, {}});
    plan->push_back({RgsStep::CreateKey, path, {}, {}});
    if (e.hasText)
        plan->push_back({RgsStep::SetDefault, path, {}, e.text});
    // Example: Foo = s 'x' { val V = s '1' Bar } gives CreateKey Foo, SetDefault Foo "x", SetValue
    // Foo V "1", then CreateKey Foo\Bar.
    for (const Entry& c : e.children) {
        if (c.isValue)
            plan->push_back({RgsStep::SetValue, path, c.name, c.text});
        else
            Register(path, c, plan);
    }
}

// Emits steps in post-order. Children are handled before the key's own DeleteKeyIfEmpty, so the
// subkeys this script made are already gone and the key can go too. Default values are not deleted
// separately; they go with the key. For the example above: DeleteValue Foo V, DeleteKeyIfEmpty
// Foo\Bar, DeleteKeyIfEmpty Foo.
void Unregister(const std::string& parent, const Entry& e, std::vector<RgsStep>* plan)
{
    if (e.mark == Entry::Delete)
        return;
    const std::string path = Join(parent, e.name);
    if (e.mark == Entry::ForceRemove) {
        plan->push_back({RgsStep::DeleteTree, path, {}, {}});
        return;
    }
    for (const Entry& c : e.children) {
        if (c.isValue)
            plan->push_back({RgsStep::DeleteValue, path, c.name, {}});
        else
            Unregister(path, c, plan);
    }
    // NoRemove keys stay even when nothing is left below them.
    if (e.mark != Entry::NoRemove)
        plan->push_back({RgsStep::DeleteKeyIfEmpty, path, {}, {}});
}

}  // namespace

// Root entries never become steps; their children are walked with an empty parent path, and values
// directly under HKCR act on path "". *plan is cleared only after a successful parse, so after a
// script error it keeps its earlier contents.
bool RgsPlan(std::string_view script, std::span<const RgsVariable> vars, bool doRegister,
             std::vector<RgsStep>* plan, std::string* error)
{
    Parser parser(script, vars);
    std::vector<Entry> roots;
    if (!parser.Run(&roots)) {
        if (error)
            *error = parser.Error();
        return false;
    }
    plan->clear();
    for (const Entry& r : roots) {
        for (const Entry& c : r.children) {
            if (c.isValue)
                plan->push_back({doRegister ? RgsStep::SetValue : RgsStep::DeleteValue, "", c.name,
                                 doRegister ? c.text : std::string()});
            else if (doRegister)
                Register("", c, plan);
            else
                Unregister("", c, plan);
        }
    }
    return true;
}
