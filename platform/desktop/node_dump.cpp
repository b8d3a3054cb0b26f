/*
 * Walks a scene graph depth first and appends it as indented JSON to one string that the whole
 * recursion shares. Points, sizes and rectangles are built as nested objects first and put in as
 * raw JSON, so they are not quoted as text. The line breaks and commas between children come from
 * the parent's call, not the child's.
 */
#include "platform/desktop/node_dump.h"

#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "platform/desktop/json_text.h"

namespace desktop {
namespace {

std::string point(engine::Point p) {
    return JsonObject().number("x", p.x).number("y", p.y).str();
}

std::string size(engine::Size s) {
    return JsonObject().number("width", s.width).number("height", s.height).str();
}

std::string rect(const engine::Rect& r) {
    return JsonObject()
        .number("x", r.origin.x)
        .number("y", r.origin.y)
        .number("width", r.size.width)
        .number("height", r.size.height)
        .str();
}

void dumpNode(const engine::Node& node, int depth, std::string& out) {
    engine::Size content = node.contentSize();
    // The rectangle starts at (0, 0) because it is in the node's own space; the transform then
    // carries it to world space.
    engine::Rect world =
        node.nodeToWorldTransform().applyToRect(engine::Rect(0, 0, content.width, content.height));
    JsonObject fields;
    fields.text("class", node.className())
        .integer("tag", node.tag())
        .integer("z", node.zOrder())
        .raw("position", point(node.position()))
        .raw("anchor", point(node.anchorPoint()))
        .number("scaleX", node.scaleX())
        .number("scaleY", node.scaleY())
        .number("rotation", node.rotation())
        .boolean("visible", node.isVisible())
        .integer("opacity", node.opacity())
        .raw("size", size(content))
        .raw("bounds", rect(world));
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
        fields.text("source", sprite->sourceName())
            .boolean("flipX", sprite->isFlipX())
            .boolean("flipY", sprite->isFlipY());
    if (auto* label = dynamic_cast<const engine::Label*>(&node)) fields.text("text", label->text());

    std::string object = fields.str();
    object.pop_back();  // the closing brace, after the children
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + object + ",\"children\":[";
    const auto& children = node.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The separator goes before a child, so no comma trails the last one, which JSON would not
        // allow.
        out += i == 0 ? "\n" : ",\n";
        dumpNode(*children[i], depth + 1, out);
    }
    // A leaf ends as an empty list on its own line; otherwise the bracket gets a fresh line at
    // this node's indent.
    if (!children.empty()) out += "\n" + indent;
    out += "]}";
}

}  // namespace

std::string dumpNodeTree(const engine::Node* root) {
    if (!root) return "null\n";
    std::string out;
    dumpNode(*root, 0, out);
    return out + "\n";
}

}  // namespace desktop
