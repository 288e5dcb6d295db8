function pressed() { return 1; }
document.forms[0].elements[0].onclick = pressed;
onload = pressed;
