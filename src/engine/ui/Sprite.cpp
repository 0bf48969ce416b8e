/*
 * Splits SVG text once so that it can be rebuilt cheaply for different pixel sizes. Create finds
 * the root tag, reads its size, and cuts the text into a head without the sizing attributes and a
 * tail that starts where the tag's attributes end. SvgForPixelSize then joins head, new sizing
 * attributes and tail. The small parsers above Create handle just what the root tag needs and are
 * no general XML reader.
 */
#include "engine/ui/Sprite.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace engine::ui {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The views point into the parsed text and must not outlive it. For width='24' starting at offset
// 5, begin is 5 and end is 15.
struct Attribute {
    std::string_view name;
    std::string_view value;
    std::size_t begin;  // offset of the name in the tag
    std::size_t end;    // one past the closing quote
};

/// The attributes of an opening tag's text (after the element name, up to '>' or "/>").
std::vector<Attribute> ParseAttributes(std::string_view tag, std::size_t from, std::size_t to) {
    std::vector<Attribute> result;
    std::size_t i = from;
    while (i < to) {
        while (i < to && IsSpace(tag[i])) {
            ++i;
        }
        const std::size_t nameBegin = i;
        while (i < to && tag[i] != '=' && !IsSpace(tag[i])) {
            ++i;
        }
        const std::string_view name = tag.substr(nameBegin, i - nameBegin);
        while (i < to && IsSpace(tag[i])) {
            ++i;
        }
        if (i >= to || tag[i] != '=') {
            break;
        }
        ++i;
        while (i < to && IsSpace(tag[i])) {
            ++i;
        }
        if (i >= to || (tag[i] != '"' && tag[i] != '\'')) {
            break;
        }
        // The value ends at the same kind of quote that opened it, so it may contain the other
        // kind.
        const char quote = tag[i++];
        const std::size_t valueBegin = i;
        while (i < to && tag[i] != quote) {
            ++i;
        }
        if (i >= to) {
            break;
        }
        result.push_back({name, tag.substr(valueBegin, i - valueBegin), nameBegin, i + 1});
        ++i;
    }
    return result;
}

/// Leading number of a length such as "24", "24.5px".
float ParseLength(std::string_view text) {
    // strtof needs a terminated string, which a view does not promise. Text without a leading
    // number gives 0.
    const std::string s(text);
    return std::strtof(s.c_str(), nullptr);
}

bool ParseViewBox(std::string_view text, Rect& out) {
    std::string s(text);
    // Commas count as spaces, so "0,0,24,24" reads like "0 0 24 24". With fewer than four numbers,
    // out stays untouched.
    for (char& c : s) {
        if (c == ',') {
            c = ' ';
        }
    }
    float v[4];
    if (std::sscanf(s.c_str(), "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) != 4) {
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string Number(float v) {
    char buffer[32];
    // %g drops trailing zeros and keeps up to six significant digits: 24 prints as "24", not
    // "24.000000".
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

std::shared_ptr<const Sprite> Sprite::Create(std::string id, std::string svg, SpriteBorder border) {
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<Sprite> sprite(new Sprite());
    const std::string_view text(svg);

    // The root element: the first "<svg" that starts a tag (skips the XML declaration and
    // comments).
    std::size_t open = 0;
    while ((open = text.find("<svg", open)) != std::string_view::npos) {
        const char next = open + 4 < text.size() ? text[open + 4] : '\0';
        if (IsSpace(next) || next == '>' || next == '/') {
            break;
        }
        open += 4;
    }
    if (open == std::string_view::npos) {
        throw std::invalid_argument("Sprite '" + id + "' has no <svg> element in its SVG text.");
    }
    const std::size_t attrsBegin = open + 4;
    std::size_t close = attrsBegin;
    char quote = '\0';
    for (; close < text.size(); ++close) {
        const char c = text[close];
        // Inside quotes a '>' is part of the value and must not end the tag.
        if (quote != '\0') {
            quote = c == quote ? '\0' : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    if (close >= text.size()) {
        throw std::invalid_argument("Sprite '" + id + "': the <svg> element is not closed.");
    }
    std::size_t attrsEnd = close;
    // In a self-closing tag the slash belongs to the tail, so that new attributes land before it.
    if (attrsEnd > attrsBegin && text[attrsEnd - 1] == '/') {
        --attrsEnd;
    }

    float width = 0, height = 0;
    bool hasViewBox = false;
    // Drop the attributes that decide the output size; SvgForPixelSize writes its own.
    std::string head(text.substr(0, attrsBegin));
    // Marks how far the text has been dealt with; each sizing attribute copies the gap before it
    // and then jumps past it. From width='24' fill='red', only fill='red' and the spaces around it
    // remain.
    std::size_t copied = attrsBegin;
    for (const Attribute& a : ParseAttributes(text, attrsBegin, attrsEnd)) {
        const bool sizing = a.name == "width" || a.name == "height" || a.name == "viewBox" ||
                            a.name == "preserveAspectRatio";
        if (a.name == "width") {
            width = ParseLength(a.value);
        } else if (a.name == "height") {
            height = ParseLength(a.value);
        } else if (a.name == "viewBox") {
            hasViewBox = ParseViewBox(a.value, sprite->_viewBox);
        }
        if (sizing) {
            head.append(text.substr(copied, a.begin - copied));
            copied = a.end;
        }
    }
    head.append(text.substr(copied, attrsEnd - copied));
    // A valid viewBox takes precedence over width and height, which serve only as the fallback.
    if (!hasViewBox) {
        sprite->_viewBox = {0, 0, width, height};
    }
    // Written as a negated comparison so that NaN is rejected too.
    if (!(sprite->_viewBox.width > 0) || !(sprite->_viewBox.height > 0)) {
        throw std::invalid_argument(
            "Sprite '" + id + "' needs a viewBox (or width and height) with a positive size.");
    }

    // text views the buffer of svg, so the tail must be copied out before svg is moved; id is
    // moved only after the last error message that uses it.
    sprite->_head = std::move(head);
    sprite->_tail = std::string(text.substr(attrsEnd));
    sprite->_id = std::move(id);
    sprite->_svg = std::move(svg);
    sprite->_border = border;
    return sprite;
}

std::string Sprite::SvgForPixelSize(int width, int height) const {
    const Rect& v = _viewBox;
    std::string out;
    out.reserve(_head.size() + _tail.size() + 128);
    out += _head;
    // The viewBox stays in the sprite's units while width and height are pixels. A 24 × 24 sprite
    // asked for at 48 × 96 is scaled by 2 across and 4 down, which preserveAspectRatio "none"
    // permits.
    out += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    out += " viewBox=\"" + Number(v.xMin) + " " + Number(v.yMin) + " " + Number(v.width) + " " +
           Number(v.height) + "\" preserveAspectRatio=\"none\"";
    out += _tail;
    return out;
}

}  // namespace engine::ui
