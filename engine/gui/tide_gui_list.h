#pragma once
// TTideGUIList: a page of widgets that is drawn, enabled and destroyed
// together; the game makes one per menu screen. The list owns its widgets.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TTideGUI;
class TTideGUIComponent;

class TTideGUIList {
 public:
  // Made by TTideGUI::CreateList.
  explicit TTideGUIList(TTideGUI& gui) : gui_(gui) {}
  ~TTideGUIList();
  TTideGUIList(const TTideGUIList&) = delete;
  TTideGUIList& operator=(const TTideGUIList&) = delete;

  std::string Name;
  bool Enabled = true;  // takes mouse and keys
  bool Visible = true;  // drawn

  TTideGUI& GUI() const { return gui_; }
  const std::vector<std::unique_ptr<TTideGUIComponent>>& Components() const { return components_; }

  // Makes a widget at the end of the list: TTideButton, TTideEdit ...
  template <class Widget>
  Widget* Create() {
    auto widget = std::make_unique<Widget>(*this);
    Widget* raw = widget.get();
    Add(std::move(widget));
    return raw;
  }
  void Add(std::unique_ptr<TTideGUIComponent> widget);
  // Destroys one widget of this list.
  void Destroy(TTideGUIComponent* widget);
  // Destroys every widget, front first.
  void Clear();
  // Drawn last and first in line for the mouse.
  void BringToFront();
  void MoveComponentToEnd(TTideGUIComponent* widget);

  void UpdateHover();
  void Draw();

 private:
  TTideGUI& gui_;
  std::vector<std::unique_ptr<TTideGUIComponent>> components_;
};
