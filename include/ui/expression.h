#ifndef URX_UI_EXPRESSION_H_
#define URX_UI_EXPRESSION_H_

#include <stddef.h>
#include <ui/ui_port_listener.h>

namespace urx
{
    class plugin_ui;

    // An expression over port values, such as ":mode == 2 & :enabled",
    // parsed once into a tree and evaluated on demand. It listens to every
    // port it reads and passes their changes on to its owner. Truth is a
    // value of at least 0.5. Every binary operator is right-associative:
    // a - b - c is a - (b - c).
    class Expression: public IUIPortListener
    {
        public:
            enum node_type_t
            {
                OP_LOAD, // port value or constant
                OP_TERNARY,
                OP_ADD,
                OP_SUB,
                OP_NEG,
                OP_MUL,
                OP_DIV,
                OP_AND,
                OP_OR,
                OP_NOT,
                OP_XOR,
                OP_LESS,
                OP_GREATER,
                OP_LESS_EQ,
                OP_GREATER_EQ,
                OP_NOT_EQ,
                OP_EQ
            };

            enum token_t
            {
                TT_ERROR,
                TT_PORT,
                TT_NUMBER,
                TT_LBRACE,
                TT_RBRACE,
                TT_ADD,
                TT_SUB,
                TT_MUL,
                TT_DIV,
                TT_AND,
                TT_OR,
                TT_NOT,
                TT_XOR,
                TT_LESS,
                TT_GREATER,
                TT_LESS_EQ,
                TT_GREATER_EQ,
                TT_NOT_EQ,
                TT_EQ,
                TT_QUESTION,
                TT_COLON,
                TT_EOF
            };

            struct binding_t;
            struct operator_t;

            struct tokenizer_t
            {
                    char        name[128]; // the last port name, without ':'
                    float       value;     // the last number
                    token_t     token;
                    const char *pos;
                    size_t      depth; // nesting of the parse, bounded
            };

            // Deeper nesting is a syntax error, so that no text can exhaust
            // the stack of the parser or of the evaluation.
            static const size_t MAX_DEPTH = 256;

        private:
            binding_t       *root;
            plugin_ui       *ui;
            IUIPortListener *listener;

        public:
            Expression();
            virtual ~Expression();

        public:
            // UI thread: the editor for port lookup and the owner to notify.
            void init(plugin_ui *ui, IUIPortListener *listener);
            // UI thread: replaces the tree. A null text leaves no tree and
            // yields true; a syntax error leaves no tree and yields false.
            bool parse(const char *text);
            // UI thread: 0 without a tree.
            float evaluate();
            bool  valid() const { return root != nullptr; }
            // UI thread: frees the tree and forgets the owner.
            void destroy();
            // UI thread: passes a change of a read port on to the owner.
            virtual void notify(IUIPort *port);

        protected:
            typedef binding_t *(Expression::*parser_t)(tokenizer_t *t, bool next);

            static token_t get_token(tokenizer_t *t, bool next);
            binding_t     *parse_binary(tokenizer_t *t, bool next, parser_t operand, parser_t level,
                                        const operator_t *ops, size_t count);
            binding_t     *parse_ternary(tokenizer_t *t, bool next);
            binding_t     *parse_xor(tokenizer_t *t, bool next);
            binding_t     *parse_or(tokenizer_t *t, bool next);
            binding_t     *parse_and(tokenizer_t *t, bool next);
            binding_t     *parse_cmp(tokenizer_t *t, bool next);
            binding_t     *parse_addsub(tokenizer_t *t, bool next);
            binding_t     *parse_muldiv(tokenizer_t *t, bool next);
            binding_t     *parse_not(tokenizer_t *t, bool next);
            binding_t     *parse_sign(tokenizer_t *t, bool next);
            binding_t     *parse_primary(tokenizer_t *t, bool next);
            static float   execute(const binding_t *node);
            void           destroy_data(binding_t *node);
    };
}

#endif // URX_UI_EXPRESSION_H_
