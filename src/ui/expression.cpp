/*
 * Compiles a text formula over numbers and named ports into a tree and computes its value on
 * demand. parse pulls tokens one at a time and descends through one method per precedence level,
 * from the ternary as the loosest down to single operands; evaluate then walks the tree. Ports are
 * bound to the expression during parsing and unbound when their node is destroyed, and in between
 * their changes pass through notify to the listener. init must come before parse, because without
 * a UI port names read as 0.
 */
#include <ui/expression.h>

#include <ctype.h>
#include <string.h>
#include <strings.h>
#include <new>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>

namespace urx
{
    // One node of the tree, which owns its operands. Unused operand slots are null, so
    // destroy_data can visit all three whatever the type.
    struct Expression::binding_t
    {
            node_type_t type;
            binding_t  *args[3]; // ternary: true branch, false branch, condition
            IUIPort    *port;    // OP_LOAD: the port read, or null
            float       value;   // OP_LOAD without a port
    };

    // Pairs a token with the node type built for it. Each list below holds the operators of one
    // precedence level.
    struct Expression::operator_t
    {
            token_t     token;
            node_type_t type;
    };

    static const Expression::operator_t xor_ops[] = { { Expression::TT_XOR, Expression::OP_XOR } };
    static const Expression::operator_t or_ops[]  = { { Expression::TT_OR, Expression::OP_OR } };
    static const Expression::operator_t and_ops[] = { { Expression::TT_AND, Expression::OP_AND } };
    static const Expression::operator_t cmp_ops[] = {
        { Expression::TT_LESS, Expression::OP_LESS },
        { Expression::TT_GREATER, Expression::OP_GREATER },
        { Expression::TT_LESS_EQ, Expression::OP_LESS_EQ },
        { Expression::TT_GREATER_EQ, Expression::OP_GREATER_EQ },
        { Expression::TT_NOT_EQ, Expression::OP_NOT_EQ },
        { Expression::TT_EQ, Expression::OP_EQ }
    };
    static const Expression::operator_t addsub_ops[] = {
        { Expression::TT_ADD, Expression::OP_ADD },
        { Expression::TT_SUB, Expression::OP_SUB }
    };
    static const Expression::operator_t muldiv_ops[] = {
        { Expression::TT_MUL, Expression::OP_MUL },
        { Expression::TT_DIV, Expression::OP_DIV }
    };

// Expands to two arguments, the list and its length, so it works on arrays but not on pointers.
#define OPS(list) list, sizeof(list) / sizeof(list[0])

    static bool is_name_start(char c)
    {
        // Without the cast a char above 127 could reach isalpha as a negative number, which is
        // undefined behaviour.
        return isalpha(static_cast<unsigned char>(c)) || (c == '_');
    }

    static bool is_name_char(char c)
    {
        return isalnum(static_cast<unsigned char>(c)) || (c == '_');
    }

    // The word w at s in any letter case, not followed by a name character.
    static bool match_word(const char *s, const char *w)
    {
        size_t n = strlen(w);
        // The character after the word is read only once all of w has matched, so the test never
        // goes past the end of s.
        return (strncasecmp(s, w, n) == 0) && (!is_name_char(s[n]));
    }

    // Turns a number into a condition: 0.5 and above is true, while 0.4, negative values and NaN
    // are false.
    static inline bool truth(float v)
    {
        return v >= 0.5f;
    }

    Expression::Expression():
        root(nullptr), ui(nullptr), listener(nullptr)
    {
    }

    Expression::~Expression()
    {
        destroy();
    }

    void Expression::init(plugin_ui *ui, IUIPortListener *listener)
    {
        this->ui       = ui;
        this->listener = listener;
    }

    // Forgets the listener but keeps ui, so a later parse still finds ports, though notify passes
    // nothing on until init is called again.
    void Expression::destroy()
    {
        destroy_data(root);
        root     = nullptr;
        listener = nullptr;
    }

    void Expression::notify(IUIPort *port)
    {
        if (listener != nullptr)
            listener->notify(port);
    }

    // Accepts null, which lets failed parse steps hand over whatever they have. The recursion is
    // as deep as the tree, and MAX_DEPTH limits that during parsing.
    void Expression::destroy_data(binding_t *node)
    {
        if (node == nullptr)
            return;
        if (node->port != nullptr)
            node->port->unbind(this);
        for (binding_t *arg : node->args)
            destroy_data(arg);
        delete node;
    }

    // A node over up to three operands; without memory the operands are
    // freed and the result is null.
    static Expression::binding_t *make_node(Expression::node_type_t type, Expression::binding_t *a0,
                                            Expression::binding_t *a1, Expression::binding_t *a2)
    {
        Expression::binding_t *node = new (std::nothrow) Expression::binding_t;
        if (node != nullptr)
        {
            node->type    = type;
            node->args[0] = a0;
            node->args[1] = a1;
            node->args[2] = a2;
            node->port    = nullptr;
            node->value   = 0.0f;
        }
        return node;
    }

    // With next false, returns the current token again; with next true, reads a new one. Each
    // parse method leaves the first token it did not use as the current one, and its caller looks
    // at that with next false.
    Expression::token_t Expression::get_token(tokenizer_t *t, bool next)
    {
        if (!next)
            return t->token;

        const char *s = t->pos;
        while ((*s == ' ') || (*s == '\t') || (*s == '\r') || (*s == '\n'))
            ++s;

        // Stays in force when no case below recognises the text, and parse_primary then rejects
        // it.
        token_t tok = TT_ERROR;
        switch (*s)
        {
            // The position does not move at the end of the text, so reading on gives TT_EOF again.
            case '\0': tok = TT_EOF; break;
            case '(':
                tok = TT_LBRACE;
                ++s;
                break;
            case ')':
                tok = TT_RBRACE;
                ++s;
                break;
            case '+':
                tok = TT_ADD;
                ++s;
                break;
            // A sign is a token of its own and never part of a number, so 3-1 is read as a
            // subtraction and not as 3 followed by -1.
            case '-':
                tok = TT_SUB;
                ++s;
                break;
            case '*':
                tok = TT_MUL;
                ++s;
                break;
            case '/':
                tok = TT_DIV;
                ++s;
                break;
            case '?':
                tok = TT_QUESTION;
                ++s;
                break;
            // The single and the double spelling give the same token; there are no bitwise
            // operators.
            case '&':
                tok = TT_AND;
                s += (s[1] == '&') ? 2 : 1;
                break;
            case '|':
                tok = TT_OR;
                s += (s[1] == '|') ? 2 : 1;
                break;
            case '^':
                tok = TT_XOR;
                s += (s[1] == '^') ? 2 : 1;
                break;
            case '=':
                tok = TT_EQ;
                s += (s[1] == '=') ? 2 : 1;
                break;
            case '!':
                tok = (s[1] == '=') ? TT_NOT_EQ : TT_NOT;
                s += (s[1] == '=') ? 2 : 1;
                break;
            case '<':
                // Both <> and != mean not equal.
                tok = (s[1] == '=') ? TT_LESS_EQ : (s[1] == '>') ? TT_NOT_EQ :
                                                                   TT_LESS;
                s += ((s[1] == '=') || (s[1] == '>')) ? 2 : 1;
                break;
            case '>':
                tok = (s[1] == '=') ? TT_GREATER_EQ : TT_GREATER;
                s += (s[1] == '=') ? 2 : 1;
                break;
            case ':':
            {
                // A colon directly before a letter or underscore starts a port name; any other is
                // the ternary separator. In "1 ? 2 ::gain" the first colon separates and the
                // second begins the port gain, whereas "1 ? 2 :gain" has no separator and fails to
                // parse.
                if (!is_name_start(s[1]))
                {
                    tok = TT_COLON;
                    ++s;
                    break;
                }
                const char *name = ++s;
                while (is_name_char(*s))
                    ++s;
                size_t len = s - name;
                // The name needs one more byte for its terminator. One that does not fit is an
                // error and is not cut short, since a shortened name could match another port.
                if (len >= sizeof(t->name))
                    break;
                memcpy(t->name, name, len);
                t->name[len] = '\0';
                tok          = TT_PORT;
                break;
            }
            default:
            {
                const char *end = s;
                float       v;
                // The words are tried before parse_float, and a longer word such as "trues" is not
                // taken for one.
                if (match_word(s, "true"))
                {
                    t->value = 1.0f;
                    tok      = TT_NUMBER;
                    s += 4;
                }
                else if (match_word(s, "false"))
                {
                    t->value = 0.0f;
                    tok      = TT_NUMBER;
                    s += 5;
                }
                else if ((parse_float(s, &v, &end)) && (end > s))
                {
                    t->value = v;
                    tok      = TT_NUMBER;
                    s        = end;
                }
                break;
            }
        }

        t->pos   = s;
        t->token = tok;
        return tok;
    }

    // Replaces the tree. Null text leaves it empty and counts as success; a failure leaves it
    // empty too, because the old tree is already gone. evaluate gives 0 in both cases.
    bool Expression::parse(const char *text)
    {
        destroy_data(root);
        root = nullptr;
        if (text == nullptr)
            return true;

        tokenizer_t t;
        t.name[0] = '\0';
        t.value   = 0.0f;
        t.token   = TT_ERROR;
        t.pos     = text;
        t.depth   = 0;

        binding_t *tree = parse_ternary(&t, true);
        if (tree == nullptr)
            return false;
        // Anything left after a complete formula makes it invalid: "1 2" yields a tree for 1 and
        // is rejected at the 2.
        if (get_token(&t, false) != TT_EOF)
        {
            destroy_data(tree);
            return false;
        }
        root = tree;
        return true;
    }

    float Expression::evaluate()
    {
        return execute(root);
    }

    // Parses a condition and, if a question mark follows, both branches. Each branch is a full
    // ternary, so in a ? b : c ? d : e the second one becomes the false branch of the first.
    Expression::binding_t *Expression::parse_ternary(tokenizer_t *t, bool next)
    {
        // Limits the recursion. Depth is not restored on this return, since a null result fails
        // the whole parse and the next parse starts again from 0.
        if (++t->depth > MAX_DEPTH)
            return nullptr;

        binding_t *cond = parse_xor(t, next);
        if ((cond != nullptr) && (get_token(t, false) == TT_QUESTION))
        {
            binding_t *yes  = parse_ternary(t, true);
            // The false branch is only tried after a true branch and a separator; otherwise no
            // stays null and the parts already built are freed below.
            binding_t *no   = ((yes != nullptr) && (get_token(t, false) == TT_COLON)) ?
                  parse_ternary(t, true) :
                  nullptr;
            binding_t *node = (no != nullptr) ? make_node(OP_TERNARY, yes, no, cond) : nullptr;
            if (node == nullptr)
            {
                destroy_data(cond);
                destroy_data(yes);
                destroy_data(no);
            }
            cond = node;
        }

        --t->depth;
        return cond;
    }

    // Shared body of the binary levels: operand parses the left side at the next tighter level,
    // and level parses what follows the operator. For 2 + 3 * 4, parse_addsub gets 2 through
    // parse_muldiv, sees the plus, and its right side comes back as the finished product 12, which
    // gives 14.
    Expression::binding_t *Expression::parse_binary(tokenizer_t *t, bool next, parser_t operand,
                                                    parser_t level, const operator_t *ops, size_t count)
    {
        if (++t->depth > MAX_DEPTH)
            return nullptr;

        binding_t *left = (this->*operand)(t, next);
        if (left != nullptr)
        {
            token_t tok = get_token(t, false);
            for (size_t i = 0; i < count; ++i)
            {
                if (ops[i].token != tok)
                    continue;
                binding_t *right = (this->*level)(t, true);
                binding_t *node  = (right != nullptr) ? make_node(ops[i].type, left, right, nullptr) : nullptr;
                // make_node leaves its operands alone when it fails, so they are freed here, just
                // as when the right side is missing.
                if (node == nullptr)
                {
                    destroy_data(left);
                    destroy_data(right);
                }
                left = node;
                break;
            }
        }

        --t->depth;
        return left;
    }

    // The loosest binary level, looser than OR, unlike in C: 1 ^ 1 | 1 groups as 1 ^ (1 | 1) and
    // gives 0.
    Expression::binding_t *Expression::parse_xor(tokenizer_t *t, bool next)
    {
        return parse_binary(t, next, &Expression::parse_or, &Expression::parse_xor, OPS(xor_ops));
    }

    Expression::binding_t *Expression::parse_or(tokenizer_t *t, bool next)
    {
        return parse_binary(t, next, &Expression::parse_and, &Expression::parse_or, OPS(or_ops));
    }

    Expression::binding_t *Expression::parse_and(tokenizer_t *t, bool next)
    {
        return parse_binary(t, next, &Expression::parse_cmp, &Expression::parse_and, OPS(and_ops));
    }

    // Comparisons bind tighter than AND and looser than arithmetic, so :a + 1 > 2 && :b < 3 needs
    // no parentheses.
    Expression::binding_t *Expression::parse_cmp(tokenizer_t *t, bool next)
    {
        return parse_binary(t, next, &Expression::parse_addsub, &Expression::parse_cmp, OPS(cmp_ops));
    }

    Expression::binding_t *Expression::parse_addsub(tokenizer_t *t, bool next)
    {
        return parse_binary(t, next, &Expression::parse_muldiv, &Expression::parse_addsub, OPS(addsub_ops));
    }

    Expression::binding_t *Expression::parse_muldiv(tokenizer_t *t, bool next)
    {
        return parse_binary(t, next, &Expression::parse_not, &Expression::parse_muldiv, OPS(muldiv_ops));
    }

    // A unary operator before operand parsed by self; null for none.
    Expression::binding_t *Expression::parse_not(tokenizer_t *t, bool next)
    {
        // The token has been read by now, so parse_sign gets false and looks at the same one.
        if (get_token(t, next) != TT_NOT)
            return parse_sign(t, false);
        if (++t->depth > MAX_DEPTH)
            return nullptr;
        binding_t *arg  = parse_not(t, true);
        binding_t *node = (arg != nullptr) ? make_node(OP_NOT, arg, nullptr, nullptr) : nullptr;
        if (node == nullptr)
            destroy_data(arg);
        --t->depth;
        return node;
    }

    // Handles any run of signs before an operand. A NOT may stand before a sign but not after it:
    // !-1 parses, -!1 does not.
    Expression::binding_t *Expression::parse_sign(tokenizer_t *t, bool next)
    {
        token_t tok = get_token(t, next);
        if ((tok != TT_ADD) && (tok != TT_SUB))
            return parse_primary(t, false);
        if (++t->depth > MAX_DEPTH)
            return nullptr;

        binding_t *arg = parse_sign(t, true);
        // A plus adds no node, it just returns its operand; each minus adds one, so --2 negates
        // twice and gives 2.
        if ((arg != nullptr) && (tok == TT_SUB))
        {
            binding_t *node = make_node(OP_NEG, arg, nullptr, nullptr);
            if (node == nullptr)
                destroy_data(arg);
            arg = node;
        }
        --t->depth;
        return arg;
    }

    // Parses a number, a port or a parenthesised formula and steps past it. One pair of
    // parentheses uses seven levels of depth, one for the ternary and six for the binary methods.
    Expression::binding_t *Expression::parse_primary(tokenizer_t *t, bool next)
    {
        switch (get_token(t, next))
        {
            case TT_NUMBER:
            {
                binding_t *node = make_node(OP_LOAD, nullptr, nullptr, nullptr);
                if (node != nullptr)
                    node->value = t->value;
                // The next token may overwrite the value or the name in the tokenizer, so both are
                // used before moving on.
                get_token(t, true);
                return node;
            }
            case TT_PORT:
            {
                binding_t *node = make_node(OP_LOAD, nullptr, nullptr, nullptr);
                if (node == nullptr)
                    return nullptr;
                // A name without port reads as the constant 0.
                IUIPort *p = (ui != nullptr) ? ui->port(t->name) : nullptr;
                if (p != nullptr)
                {
                    if (!p->bind(this))
                    {
                        // The node has no port or operands yet, so a plain delete is enough, and
                        // nothing is unbound that was never bound.
                        delete node;
                        return nullptr;
                    }
                    node->port = p;
                }
                get_token(t, true);
                return node;
            }
            case TT_LBRACE:
            {
                binding_t *node = parse_ternary(t, true);
                // A missing closing parenthesis drops the inner tree, which also unbinds its
                // ports.
                if ((node != nullptr) && (get_token(t, false) != TT_RBRACE))
                {
                    destroy_data(node);
                    return nullptr;
                }
                if (node != nullptr)
                    get_token(t, true);
                return node;
            }
            // Reached when an operand is missing, as at the end of "1 +", and for unreadable text.
            default:
                return nullptr;
        }
    }

    // Computes a node from its operands. Ports are read at this moment, so each call uses their
    // present values, and an empty tree gives 0.
    float Expression::execute(const binding_t *node)
    {
        if (node == nullptr)
            return 0.0f;

        const binding_t * const *a = node->args;
        switch (node->type)
        {
            case OP_LOAD:
                return (node->port != nullptr) ? node->port->getValue() : node->value;
            case OP_TERNARY:
                // Only the chosen branch is computed.
                return truth(execute(a[2])) ? execute(a[0]) : execute(a[1]);
            case OP_ADD: return execute(a[0]) + execute(a[1]);
            case OP_SUB: return execute(a[0]) - execute(a[1]);
            case OP_NEG: return -execute(a[0]);
            case OP_MUL: return execute(a[0]) * execute(a[1]);
            // A zero divisor is not caught: 1 / 0 gives infinity, which counts as true, and 0 / 0
            // gives NaN, which counts as false.
            case OP_DIV: return execute(a[0]) / execute(a[1]);
            case OP_AND: return (truth(execute(a[0])) && truth(execute(a[1]))) ? 1.0f : 0.0f;
            case OP_OR: return (truth(execute(a[0])) || truth(execute(a[1]))) ? 1.0f : 0.0f;
            case OP_NOT: return truth(execute(a[0])) ? 0.0f : 1.0f;
            // Compares truth values and not numbers: 2 ^ 3 is 0, as both sides are true.
            case OP_XOR: return (truth(execute(a[0])) != truth(execute(a[1]))) ? 1.0f : 0.0f;
            case OP_LESS: return (execute(a[0]) < execute(a[1])) ? 1.0f : 0.0f;
            case OP_GREATER: return (execute(a[0]) > execute(a[1])) ? 1.0f : 0.0f;
            case OP_LESS_EQ: return (execute(a[0]) <= execute(a[1])) ? 1.0f : 0.0f;
            case OP_GREATER_EQ: return (execute(a[0]) >= execute(a[1])) ? 1.0f : 0.0f;
            case OP_NOT_EQ: return (execute(a[0]) != execute(a[1])) ? 1.0f : 0.0f;
            case OP_EQ: return (execute(a[0]) == execute(a[1])) ? 1.0f : 0.0f;
            default:
                return 0.0f;
        }
    }
}
