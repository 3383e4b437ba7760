/*
 * Builds the GUI dump as one JSON object by hand: each list becomes an object holding its widgets,
 * each widget an object of its class, ID, geometry and flags. Every string goes through Quote.
 * Commas go only between items, so empty lists and lists with no widgets still give valid "[]".
 */
#include "engine/gui/gui_dump.h"

#include <cstdio>

#include "engine/gui/tide_edit.h"
#include "engine/gui/tide_gui.h"
#include "engine/gui/tide_gui_component.h"
#include "engine/gui/tide_gui_list.h"
#include "engine/platform/text_codec.h"

namespace {

// A JSON string of Windows-1252 text.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  // Escaping runs after conversion to UTF-8, so multi-byte sequences (bytes at or above 0x80) pass
  // through unchanged.
  for (const char c : platform::Cp1252ToUtf8(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The json argument must already be a JSON value: callers quote strings themselves, as in
// Field("Name", Quote(w.Name)).
std::string Field(const char* key, const std::string& json) { return Quote(key) + ":" + json; }
std::string Field(const char* key, int32_t value) { return Field(key, std::to_string(value)); }
std::string Field(const char* key, bool value) { return Field(key, std::string(value ? "true" : "false")); }

std::string WidgetJson(const TTideGUIComponent& w) {
  std::string json = "{" + Field("Class", Quote(w.ClassName())) + "," + Field("ID", w.ID()) + "," +
                     Field("Name", Quote(w.Name)) + "," + Field("Left", w.Left) + "," +
                     Field("Top", w.Top) + "," + Field("Width", w.Width) + "," +
                     Field("Height", w.Height) + "," + Field("Visible", w.Visible) + "," +
                     Field("Highlighted", w.Highlighted);
  // Only edit fields add Text and CaretPos; for any other widget the cast yields null.
  if (const auto* edit = dynamic_cast<const TTideEdit*>(&w)) {
    json += "," + Field("Text", Quote(edit->Text)) + "," + Field("CaretPos", edit->CaretPos);
  }
  return json + "}";
}

}  // namespace

std::string DumpGUIJson(const TTideGUI& gui) {
  std::string lists = "[";
  for (size_t i = 0; i < gui.Lists().size(); ++i) {
    const TTideGUIList& list = *gui.Lists()[i];
    std::string widgets = "[";
    for (size_t k = 0; k < list.Components().size(); ++k) {
      if (k > 0) widgets += ",";
      widgets += WidgetJson(*list.Components()[k]);
    }
    widgets += "]";
    if (i > 0) lists += ",";
    lists += "{" + Field("Name", Quote(list.Name)) + "," + Field("Enabled", list.Enabled) + "," +
             Field("Visible", list.Visible) + "," + Field("widgets", widgets) + "}";
  }
  lists += "]";
  // Focus and hover IDs come from the mouse state; HoverID reads -1 before the first mouse move.
  const TMouseState& mouse = gui.MouseState();
  return "{" + Field("Lists", lists) + "," + Field("FocusID", mouse.FocusID) + "," +
         Field("HoverID", mouse.HoverID) + "," + Field("MouseX", mouse.MouseX) + "," +
         Field("MouseY", mouse.MouseY) + "}";
}
