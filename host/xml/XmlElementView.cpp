// The elements the parser reports kept in flat arrays, names matched as the document object
// qualifies them.
#include "host/xml/XmlElementView.h"

#include <vector>

#include "host/xml/XmlNames.h"
#include "host/xml/XmlParse.h"

namespace host::xml {

namespace {

// Reads XML through start and end callbacks in two ways: into an ElementTree of flat arrays, which
// ElementView walks, or as a stream that hands each StartedElement to the caller's function.
// Either way a set of handlers with a context pointer goes to ParseXmlBytes, and the callbacks get
// their state back through HandlersOf. In the tree, elements refer to each other by index and all
// names and values are runs of one string, so a view is just a tree pointer and an index. The tree
// is filled during the parse and only read after it.
constexpr std::uint32_t kNone = UINT32_MAX;

// A run of `text`.
struct Span {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
};

}  // namespace

// Everything refers to its target by offset or index, not by address, because the vectors and the
// string may move their storage as they grow during the parse.
struct ElementTree {
    struct Element {
        Span local;
        Span prefix;  // empty for none
        // An element's attributes are one unbroken run of the shared array: firstAttribute 5 with
        // a count of 3 means entries 5, 6 and 7. This holds because the parser reports them all in
        // one start call, before any child starts.
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributes = 0;
        // Links use kNone for "no such element", since 0 is a real index, the root's.
        std::uint32_t firstChild = kNone;
        // Needed only while building: it lets a new child be linked without walking its siblings.
        std::uint32_t lastChild = kNone;
        std::uint32_t next = kNone;
    };
    // A namespace declaration comes first among its element's attributes, named "xmlns" or
    // "xmlns:prefix" as the document object names it.
    struct Attribute {
        Span local;
        Span prefix;
        Span value;
    };

    std::string_view View(Span span) const { return std::string_view(text.data() + span.at, span.size); }
    Span Add(std::string_view piece) {
        Span span{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(piece.size())};
        text.append(piece);
        return span;
    }
    Span Add(const xmlChar* piece) { return piece ? Add(std::string_view(reinterpret_cast<const char*>(piece))) : Span{}; }
    // AppendAttributeValue writes straight onto the end of `text`, so the size is known only
    // afterwards, from how far the string grew.
    Span AddValue(const xmlChar* begin, const xmlChar* end) {
        Span span{static_cast<std::uint32_t>(text.size()), 0};
        AppendAttributeValue(&text, begin, end);
        span.size = static_cast<std::uint32_t>(text.size() - span.at);
        return span;
    }

    std::vector<Element> elements;
    std::vector<Attribute> attributes;
    std::string text;
    std::vector<std::uint32_t> open;  // the elements not yet ended, innermost last
};

namespace {

// `prefix:local`, or `local` alone when there is no prefix, is `name`.
bool QualifiedNameIs(std::string_view local, std::string_view prefix, std::string_view name) {
    // An element without a prefix is compared whole, so local "b" does not answer to "a:b". With a
    // prefix, the size check comes first because it makes the index of the colon valid.
    if (prefix.empty()) return local == name;
    return name.size() > prefix.size() && name.starts_with(prefix) && name[prefix.size()] == ':' &&
           name.substr(prefix.size() + 1) == local;
}

bool NameIs(const ElementTree& tree, std::uint32_t index, std::string_view name) {
    const ElementTree::Element& element = tree.elements[index];
    return QualifiedNameIs(tree.View(element.local), tree.View(element.prefix), name);
}

void StartElement(void* parser, const xmlChar* local, const xmlChar* prefix, const xmlChar*, int namespaces,
                  const xmlChar** declared, int attributes, int, const xmlChar** given) {
    ElementHandlers* handlers = HandlersOf(parser);
    handlers->sawElement = true;
    ElementTree& tree = *static_cast<ElementTree*>(handlers->context);
    // The index the element will have once it is pushed at the end of this function. Nothing may
    // be added to `elements` in between.
    const auto index = static_cast<std::uint32_t>(tree.elements.size());
    ElementTree::Element element;
    element.local = tree.Add(local);
    element.prefix = tree.Add(prefix);
    element.firstAttribute = static_cast<std::uint32_t>(tree.attributes.size());
    for (int i = 0; i < namespaces; ++i) {
        // Declarations come as pairs of prefix and address, with a null prefix for the default
        // one. "xmlns:a" is stored as local "a" with prefix "xmlns", so QualifiedNameIs matches it
        // like any other attribute.
        const xmlChar* declaredPrefix = declared[2 * i];
        ElementTree::Attribute attribute;
        attribute.local = declaredPrefix ? tree.Add(declaredPrefix) : tree.Add(std::string_view("xmlns"));
        attribute.prefix = declaredPrefix ? tree.Add(std::string_view("xmlns")) : Span{};
        attribute.value = tree.Add(declared[2 * i + 1]);
        tree.attributes.push_back(attribute);
    }
    // Each attribute as five pointers: local name, prefix, namespace, value and its end.
    for (int i = 0; i < attributes; ++i) {
        const xmlChar** five = given + 5 * i;
        ElementTree::Attribute attribute;
        attribute.local = tree.Add(five[0]);
        attribute.prefix = tree.Add(five[1]);
        // The parser does not end attribute values with a NUL, so the end pointer is what bounds
        // them.
        attribute.value = tree.AddValue(five[3], five[4]);
        tree.attributes.push_back(attribute);
    }
    element.attributes = static_cast<std::uint32_t>(tree.attributes.size()) - element.firstAttribute;
    if (!tree.open.empty()) {
        // This reference is good only until the push_back below, which may move the elements.
        ElementTree::Element& parent = tree.elements[tree.open.back()];
        // With root 0, its children 1 and 3, and 2 inside 1, the root's firstChild is 1 and its
        // lastChild 3, and element 1 has 3 as next.
        if (parent.lastChild == kNone)
            parent.firstChild = index;
        else
            tree.elements[parent.lastChild].next = index;
        parent.lastChild = index;
    }
    tree.elements.push_back(element);
    tree.open.push_back(index);
}

void EndElement(void* parser, const xmlChar*, const xmlChar*, const xmlChar*) {
    ElementTree& tree = *static_cast<ElementTree*>(HandlersOf(parser)->context);
    if (!tree.open.empty()) tree.open.pop_back();
}

}  // namespace

// Turning kNone into an empty view is what ends a walk over siblings; calls on an empty view give
// empty views or false.
ElementView ElementView::At(const ElementTree* tree, std::uint32_t index) {
    return index == kNone ? ElementView() : ElementView(tree, index);
}

bool ElementView::Is(std::string_view name) const { return m_tree && NameIs(*m_tree, m_index, name); }

ElementView ElementView::FirstChild() const {
    return m_tree ? At(m_tree, m_tree->elements[m_index].firstChild) : ElementView();
}

ElementView ElementView::FirstChild(std::string_view name) const {
    const ElementView first = FirstChild();
    // The first child is tested itself before the search moves on, because Next(name) looks only
    // at later siblings.
    return !first || first.Is(name) ? first : first.Next(name);
}

ElementView ElementView::Next() const { return m_tree ? At(m_tree, m_tree->elements[m_index].next) : ElementView(); }

// The search starts after this element, so repeating the call from each result visits every
// sibling of that name once.
ElementView ElementView::Next(std::string_view name) const {
    ElementView next = Next();
    while (next && !next.Is(name)) next = next.Next();
    return next;
}

// An attribute present but empty gives true with an empty value, so only the result tells it from
// a missing one. The view points into the tree's shared text and has no NUL at its end.
bool ElementView::Attribute(std::string_view name, std::string_view* value) const {
    *value = {};
    if (!m_tree) return false;
    const ElementTree::Element& element = m_tree->elements[m_index];
    for (std::uint32_t i = 0; i < element.attributes; ++i) {
        const ElementTree::Attribute& attribute = m_tree->attributes[element.firstAttribute + i];
        if (QualifiedNameIs(m_tree->View(attribute.local), m_tree->View(attribute.prefix), name)) {
            *value = m_tree->View(attribute.value);
            return true;
        }
    }
    return false;
}

bool ElementView::Attribute(std::string_view name, std::string* value) const {
    std::string_view found;
    const bool has = Attribute(name, &found);
    value->assign(found);
    return has;
}

namespace {

// Whether `name` begins with the parser's name `text`, which then is cut from it. The
// parser's names end in a NUL, so they are matched without being measured first.
bool CutName(const void* text, std::string_view* name) {
    const auto* chars = static_cast<const char*>(text);
    std::size_t at = 0;
    for (; chars[at] != '\0'; ++at)
        if (at == name->size() || (*name)[at] != chars[at]) return false;
    name->remove_prefix(at);
    return true;
}

// As QualifiedNameIs, for the parser's names; a null or empty prefix is none.
bool ParserNameIs(const void* local, const void* prefix, std::string_view name) {
    if (prefix && *static_cast<const char*>(prefix) != '\0') {
        if (!CutName(prefix, &name) || name.empty() || name.front() != ':') return false;
        name.remove_prefix(1);
    }
    return CutName(local, &name) && name.empty();
}

}  // namespace

bool StartedElement::Is(std::string_view name) const { return ParserNameIs(m_local, m_prefix, name); }

bool StartedElement::Attribute(std::string_view name, std::string* value) const {
    // The value is appended to below, so text left from an earlier call must go first.
    value->clear();
    // Each attribute as five pointers: local name, prefix, namespace, value and its end.
    const auto* given = static_cast<const xmlChar* const*>(m_given);
    for (int i = 0; i < m_attributes; ++i) {
        const xmlChar* const* five = given + 5 * i;
        if (ParserNameIs(five[0], five[1], name)) {
            AppendAttributeValue(value, five[3], five[4]);
            return true;
        }
    }
    return false;
}

// `depth` is the number of elements now open. Start hands out the count before raising it and End
// lowers it, so the root gets 0 and each of its children 1.
struct ElementStream {
    void (*start)(const StartedElement&, void*);
    void* context;
    int depth = 0;

    static void Start(void* parser, const xmlChar* local, const xmlChar* prefix, const xmlChar*, int,
                      const xmlChar**, int attributes, int, const xmlChar** given) {
        ElementHandlers* handlers = HandlersOf(parser);
        handlers->sawElement = true;
        ElementStream& stream = *static_cast<ElementStream*>(handlers->context);
        StartedElement element;
        element.m_local = local;
        element.m_prefix = prefix;
        element.m_given = given;
        element.m_attributes = attributes;
        element.m_depth = stream.depth++;
        // Runs inside the parse. The function returns nothing, so it cannot ask for the reading to
        // stop.
        stream.start(element, stream.context);
    }
    static void End(void* parser, const xmlChar*, const xmlChar*, const xmlChar*) {
        --static_cast<ElementStream*>(HandlersOf(parser)->context)->depth;
    }
};

bool ReadElements(const std::filesystem::path& file, void (*start)(const StartedElement&, void*), void* context,
                  XMLDOMParseError* error) {
    std::string bytes;
    // When reading fails, the parse is not tried and `error` keeps the reason from the read.
    return ReadXmlFile(file, &bytes, error) && ReadElementsOfBytes(bytes, start, context, error);
}

bool ReadElementsOfBytes(const std::string& bytes, void (*start)(const StartedElement&, void*), void* context,
                         XMLDOMParseError* error) {
    // Both objects live on this stack frame, which is enough because the handlers are called
    // before ParseXmlBytes returns.
    ElementStream stream{start, context};
    ElementHandlers handlers{ElementStream::Start, ElementStream::End, &stream};
    xmlDocPtr doc = ParseXmlBytes(bytes, nullptr, error, &handlers);
    // The document serves only as the sign of success, since the elements went to the handlers.
    // xmlFreeDoc accepts null.
    xmlFreeDoc(doc);
    return doc != nullptr;
}

// Defined here and not in the header, because the unique_ptr needs the full ElementTree to destroy
// it and the header only declares that type.
ReadOnlyDocument::ReadOnlyDocument() = default;

ReadOnlyDocument::~ReadOnlyDocument() = default;

bool ReadOnlyDocument::Parse(const std::string& bytes, const char* encoding) {
    // The old tree goes at once, so views from an earlier load are invalid even if this parse
    // fails.
    m_tree = std::make_unique<ElementTree>();
    // About one element, and a few attributes, for every 60 bytes.
    m_tree->elements.reserve(bytes.size() / 60);
    // These are first guesses, not limits: 6000 bytes reserve 100 elements, 200 attributes and
    // 3000 bytes of text, and the arrays grow past that when needed.
    m_tree->attributes.reserve(bytes.size() / 30);
    m_tree->text.reserve(bytes.size() / 2);
    ElementHandlers handlers{StartElement, EndElement, m_tree.get()};
    xmlDocPtr doc = ParseXmlBytes(bytes, encoding, &m_error, &handlers);
    // The handlers may have stored elements before the fault; dropping the tree keeps a partial
    // document from being seen.
    if (!doc) m_tree.reset();
    xmlFreeDoc(doc);
    return doc != nullptr;
}

bool ReadOnlyDocument::load(const std::filesystem::path& file) {
    std::string bytes;
    if (!ReadXmlFile(file, &bytes, &m_error)) {
        m_tree.reset();
        return false;
    }
    return Parse(bytes, nullptr);
}

bool ReadOnlyDocument::loadXML(std::u16string_view text) { return Parse(ToUtf8(text), "UTF-8"); }

// The root is element 0 because its start is the first one reported.
ElementView ReadOnlyDocument::documentElement() const {
    return m_tree && !m_tree->elements.empty() ? ElementView(m_tree.get(), 0) : ElementView();
}

}  // namespace host::xml
