"""The scene tables, in the order the generator lists them. A new scene adds its module here."""

from . import goal, home, loader, public

SCENES = {
    "public": public.ASSETS,
    "home": home.ASSETS,
    "loader": loader.ASSETS,
    "goal": goal.ASSETS,
}
