// The models behind the charts (minute data, fund net values) tell their listeners, in
// practice the chart that owns them, when their content was replaced. Models and listeners
// belong to the user-interface thread; a model never owns its listeners.
#pragma once

#include <algorithm>
#include <vector>

class DataModel;

class DataModelListener {
  public:
    virtual ~DataModelListener() = default;
    // kind 0: the data were replaced; kind 1: the time marks were replaced.
    virtual void dataChanged(DataModel* model, int kind) = 0;
};

class DataModel {
  public:
    virtual ~DataModel() = default;

    // Appends a listener (null is ignored); removeListener drops every entry equal to it.
    void addListener(DataModelListener* listener) {
        if (listener) listeners.push_back(listener);
    }
    void removeListener(DataModelListener* listener) {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }

  protected:
    void notifyListeners(int kind) {
        // A copy: a listener may remove itself while it is told.
        std::vector<DataModelListener*> told = listeners;
        for (DataModelListener* l : told) l->dataChanged(this, kind);
    }

  private:
    std::vector<DataModelListener*> listeners;
};
