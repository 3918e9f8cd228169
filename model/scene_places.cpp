#include "model/scene.h"

int myGraphicsScene::take_object(object_data* object)
{
    std::vector<object_data*>& run = runs_[object->layerfrom];
    for (size_t i = run.size(); i-- > 0;) {
        if (run[i] != object) continue;
        run.erase(run.begin() + std::ptrdiff_t(i));
        --count_;
        flat_valid_ = false;
        return int(i);
    }
    // Not in the run of its layer: its layer changed since it was inserted, or it is
    // not in the list at all. It goes wherever it is, without a place to come back to.
    remove_object(object);
    return -1;
}

void myGraphicsScene::put_object(object_data* object, int place)
{
    std::vector<object_data*>& run = runs_[object->layerfrom];
    if (place < 0 || size_t(place) > run.size())
        run.push_back(object);
    else
        run.insert(run.begin() + place, object);
    ++count_;
    flat_valid_ = false;
}
